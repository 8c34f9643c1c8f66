#pragma once

// The main of the benchmark programs that need a QGuiApplication (fonts, pictures): on the
// offscreen platform unless told otherwise.

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#define VEVE_GUI_BENCHMARK_MAIN()                                                                  \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                                        \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                               \
        QGuiApplication app(argc, argv);                                                           \
        benchmark::Initialize(&argc, argv);                                                        \
        benchmark::RunSpecifiedBenchmarks();                                                       \
        benchmark::Shutdown();                                                                     \
        return 0;                                                                                  \
    }

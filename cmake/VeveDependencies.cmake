# Every library veve links, found in one place. A missing one stops the configure step with the
# Debian package that provides it, instead of a bare "cannot find -lfoo" at the link step.
# scripts/install-deps.sh installs all of them.

include_guard(GLOBAL)
find_package(PkgConfig QUIET)

function(veve_missing what package)
  message(FATAL_ERROR "veve needs ${what}: install the Debian package ${package} "
                      "(scripts/install-deps.sh installs everything the build needs).")
endfunction()

# Qt modules and the Debian packages that provide them.
set(VEVE_QT_PACKAGE_Core qt6-base-dev)
set(VEVE_QT_PACKAGE_Gui qt6-base-dev)
set(VEVE_QT_PACKAGE_Widgets qt6-base-dev)
set(VEVE_QT_PACKAGE_Sql qt6-base-dev)
set(VEVE_QT_PACKAGE_Test qt6-base-dev)
set(VEVE_QT_PACKAGE_PrintSupport qt6-base-dev)
set(VEVE_QT_PACKAGE_Svg qt6-svg-dev)
foreach(component Core Gui Widgets Sql Test PrintSupport Svg)
  find_package(Qt6 6.4 QUIET COMPONENTS ${component} GLOBAL)
  if(NOT Qt6${component}_FOUND)
    veve_missing("Qt 6 ${component}" ${VEVE_QT_PACKAGE_${component}})
  endif()
endforeach()

# lupdate and lrelease: the translations are compiled at build time.
find_package(Qt6 6.4 QUIET COMPONENTS LinguistTools)
if(NOT Qt6LinguistTools_FOUND OR NOT TARGET Qt6::lrelease OR NOT TARGET Qt6::lupdate)
  veve_missing("Qt 6 Linguist tools" "qt6-tools-dev and qt6-l10n-tools")
endif()

find_package(nlohmann_json 3.10 QUIET)
if(NOT nlohmann_json_FOUND)
  veve_missing("nlohmann::json" nlohmann-json3-dev)
endif()

# The Debian package of each library that a pkg-config module may put on the link line.
set(VEVE_LIB_PACKAGE_wmf libwmf-dev)
set(VEVE_LIB_PACKAGE_wmflite libwmf-dev)
set(VEVE_LIB_PACKAGE_freetype libfreetype-dev)
set(VEVE_LIB_PACKAGE_X11 libx11-dev)
set(VEVE_LIB_PACKAGE_expat libexpat1-dev)
set(VEVE_LIB_PACKAGE_jpeg libjpeg-dev)
set(VEVE_LIB_PACKAGE_png libpng-dev)
set(VEVE_LIB_PACKAGE_png16 libpng-dev)
set(VEVE_LIB_PACKAGE_z zlib1g-dev)
set(VEVE_LIB_PACKAGE_gif libgif-dev)
set(VEVE_LIB_PACKAGE_imagequant libimagequant-dev)

# Finds a pkg-config module as the imported target PkgConfig::<prefix> and checks that every
# library on its link line is really there.
function(veve_pkg prefix module package)
  if(NOT PKG_CONFIG_FOUND)
    veve_missing("pkg-config" pkg-config)
  endif()
  pkg_check_modules(${prefix} QUIET IMPORTED_TARGET GLOBAL ${module})
  if(NOT ${prefix}_FOUND)
    veve_missing("${module} (pkg-config module)" ${package})
  endif()
  foreach(lib IN LISTS ${prefix}_LIBRARIES)
    if(NOT pkgcfg_lib_${prefix}_${lib})
      set(libpackage ${VEVE_LIB_PACKAGE_${lib}})
      if(NOT libpackage)
        set(libpackage "that provides lib${lib}.so")
      endif()
      veve_missing("lib${lib} (linked by ${module})" ${libpackage})
    endif()
  endforeach()
endfunction()

set(VEVE_LIB_PACKAGE_sqlite3 libsqlite3-dev)

veve_pkg(LIBWMF libwmf libwmf-dev)
# The decoder's sandbox: a seccomp filter.
veve_pkg(SECCOMP libseccomp libseccomp-dev)
# The same SQLite that Qt's driver uses: the library sets a progress handler on its connection.
veve_pkg(SQLITE sqlite3 libsqlite3-dev)
veve_pkg(GIFLIB libgif libgif-dev)
veve_pkg(IMAGEQUANT imagequant libimagequant-dev)
# The palette PNGs are compressed with zlib directly.
veve_pkg(ZLIB zlib zlib1g-dev)
# PDF documents to stamp, read and written in the decoder.
set(VEVE_LIB_PACKAGE_qpdf libqpdf-dev)
veve_pkg(QPDF libqpdf libqpdf-dev)
# Page pictures of those documents (thumbnails, the preview), drawn in the decoder.
set(VEVE_LIB_PACKAGE_poppler-qt6 libpoppler-qt6-dev)
veve_pkg(POPPLER poppler-qt6 libpoppler-qt6-dev)

# Debian's libopencv-imgproc-dev ships neither a CMake config nor a pkg-config file (and
# libopencv-dev would pull 180 more packages), so the two libraries are found directly.
find_path(OPENCV_INCLUDE opencv2/imgproc.hpp PATH_SUFFIXES opencv4)
find_library(OPENCV_IMGPROC_LIB opencv_imgproc)
find_library(OPENCV_CORE_LIB opencv_core)
if(NOT OPENCV_INCLUDE OR NOT OPENCV_IMGPROC_LIB OR NOT OPENCV_CORE_LIB)
  veve_missing("OpenCV imgproc" libopencv-imgproc-dev)
endif()
if(NOT TARGET veve::opencv)
  add_library(veve::opencv INTERFACE IMPORTED GLOBAL)
  # SYSTEM: the OpenCV headers warn under C++20; no public header of ours includes them.
  target_include_directories(veve::opencv SYSTEM INTERFACE ${OPENCV_INCLUDE})
  target_link_libraries(veve::opencv INTERFACE ${OPENCV_IMGPROC_LIB} ${OPENCV_CORE_LIB})
endif()

if(VEVE_BUILD_BENCH)
  find_package(benchmark QUIET)
  if(NOT benchmark_FOUND)
    veve_missing("Google Benchmark" libbenchmark-dev)
  endif()
endif()

#pragma once

#include <QUrl>

#include <functional>

namespace veve {

/// Opens files and web addresses with the desktop's default handler. Tests replace the
/// handler so that no viewer or browser starts.
class UrlOpener {
public:
    using Handler = std::function<bool(const QUrl&)>;

    static bool open(const QUrl& url);
    /// Replaces the handler; an empty one restores the desktop's.
    static void setHandler(Handler handler);
};

/// The product's web page, opened by the About command and the link label.
inline constexpr const char* ProductWebPage = "https://veve-seal.example.org/";

} // namespace veve

/*
 * Sends every URL to a replaceable process-wide handler, and uses QDesktopServices::openUrl while
 * that handler is empty.
 */
#include "app/urlopener.h"

#include <QDesktopServices>

namespace veve {

namespace {

UrlOpener::Handler& handler()
{
    static UrlOpener::Handler h;
    return h;
}

} // namespace

bool UrlOpener::open(const QUrl& url)
{
    return handler() ? handler()(url) : QDesktopServices::openUrl(url);
}

void UrlOpener::setHandler(Handler h)
{
    handler() = std::move(h);
}

} // namespace veve

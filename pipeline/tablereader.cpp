#include "pipeline/tablereader.h"

#include "formats/inputfile.h"

namespace veve {

Expected<QByteArray> readTableFile(const QString& path, qint64 maxBytes)
{
    return readInputFile(path, maxBytes, StandardInput::AsDash);
}

} // namespace veve

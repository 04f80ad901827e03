// A block pasted into a grid: split into rows and cells and joined back, it is the text as
// pasted (line ends as "\n", one trailing line end dropped).
#include "Text.h"

#include "platform/GridText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QString text = FuzzText(data, size);
    const QList<QStringList> rows = SplitPastedBlock(text);
    FUZZ_CHECK(!rows.isEmpty());
    QStringList lines;
    for (const QStringList &cells : rows) {
        FUZZ_CHECK(!cells.isEmpty());
        lines << cells.join(QLatin1Char('\t'));
    }
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    FUZZ_CHECK(lines.join(QLatin1Char('\n')) == text);
    return 0;
}

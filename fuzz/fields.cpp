// TAB-joined texts: GetSeparatedStr with any separator and field number, and the splitting
// of a supplier's lists. A field is always a piece of the text.
#include "Text.h"

#include "common/Acelib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    const int n = int(int8_t(data[0]));
    const int sepLength = data[1] % 3;
    const QString all = FuzzText(data + 2, size - 2);
    const QString sep = all.left(sepLength);
    const QString text = all.mid(sepLength);

    const QString field = GetSeparatedStr(text, sep, n);
    FUZZ_CHECK(field.isEmpty() || text.contains(field));
    if (!sep.isEmpty() && n >= 1)
        FUZZ_CHECK(field == text.split(sep).value(n - 1));

    const QStringList items = SplitTabList(text, 100);
    FUZZ_CHECK(items.size() <= 100);
    for (const QString &item : items)
        FUZZ_CHECK(!item.isEmpty() && !item.contains(kTab) && text.contains(item));
    return 0;
}

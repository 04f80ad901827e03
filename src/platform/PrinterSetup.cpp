// The printer set-up over the system's printing service (CUPS) and the built-in PDF printer.
#include "platform/PrinterSetup.h"

#include <QSizeF>

#include <cups/cups.h>

#include <algorithm>
#include <optional>

const QString TPrinterSetup::PdfPrinter = QStringLiteral("PDF");
const QString TPrinterSetup::AutoBin = QStringLiteral("AUTO");

namespace {

struct Paper {
    QString name;
    QSizeF millimetres;
};

// What one printer offers. papers is never empty.
struct Capabilities {
    QList<Paper> papers;
    QString defaultPaper;
    QStringList bins;
    QString defaultBin;
};

// Names as PPD files and the printing service's media table spell them; "B4" and "B5"
// are the JIS sizes used in Japan.
QList<Paper> CommonPapers()
{
    return {
        {QStringLiteral("A4"), {210, 297}},        {QStringLiteral("A3"), {297, 420}},
        {QStringLiteral("A5"), {148, 210}},        {QStringLiteral("B4"), {257, 364}},
        {QStringLiteral("B5"), {182, 257}},        {QStringLiteral("Letter"), {215.9, 279.4}},
        {QStringLiteral("Legal"), {215.9, 355.6}},
    };
}

Capabilities PdfCapabilities()
{
    return {CommonPapers(), QStringLiteral("A4"), {TPrinterSetup::AutoBin}, TPrinterSetup::AutoBin};
}

// The library's default password callback reads from the terminal; this program never
// asks for one, so a queue that wants authentication simply gives no answer.
void NoPasswordPrompts()
{
    cupsSetPasswordCB2([](const char *, http_t *, const char *, const char *, void *) -> const char * { return nullptr; },
                       nullptr);
}

// The destinations the printing service knows. With no scheduler running the list is
// empty at once (the connection is refused).
class Destinations {
public:
    Destinations()
    {
        NoPasswordPrompts();
        m_count = cupsGetDests(&m_list);
        if (m_count < 0)
            m_count = 0;
    }
    ~Destinations() { cupsFreeDests(m_count, m_list); }
    Destinations(const Destinations &) = delete;
    Destinations &operator=(const Destinations &) = delete;

    // Queues proper (no lpoptions instances), without one that the built-in printer hides.
    QList<cups_dest_t *> Queues() const
    {
        QList<cups_dest_t *> queues;
        for (int i = 0; i < m_count; ++i) {
            cups_dest_t *dest = &m_list[i];
            if (dest->instance || !dest->name)
                continue;
            if (QString::fromUtf8(dest->name).compare(TPrinterSetup::PdfPrinter, Qt::CaseInsensitive) == 0)
                continue;
            queues.append(dest);
        }
        return queues;
    }

    cups_dest_t *Find(const QString &name) const
    {
        for (cups_dest_t *dest : Queues())
            if (QString::fromUtf8(dest->name).compare(name, Qt::CaseInsensitive) == 0)
                return dest;
        return nullptr;
    }

private:
    cups_dest_t *m_list = nullptr;
    int m_count = 0;
};

// A media name as PPD files spell it ("A4", "Letter") where the service's media table
// knows one, else the service's own name ("iso_a4_210x297mm", a custom name).
QString PaperNameOf(const char *media)
{
    if (const pwg_media_t *known = pwgMediaForPWG(media); known && known->ppd)
        return QString::fromUtf8(known->ppd);
    return QString::fromUtf8(media);
}

QStringList Strings(ipp_attribute_t *attribute)
{
    QStringList values;
    if (!attribute)
        return values;
    for (int i = 0; i < ippGetCount(attribute); ++i)
        if (const char *value = ippGetString(attribute, i, nullptr); value && *value)
            values.append(QString::fromUtf8(value));
    return values;
}

// Asks the printer (through the scheduler for an installed queue) for its media and
// sources. A printer that does not answer within a few seconds counts as offering the
// common sizes and "AUTO".
Capabilities QueueCapabilities(const QString &printer)
{
    constexpr int kConnectTimeoutMs = 3000;

    Capabilities caps;
    Destinations destinations;
    if (cups_dest_t *dest = destinations.Find(printer)) {
        char resource[1024];
        if (http_t *http = cupsConnectDest(dest, CUPS_DEST_FLAGS_NONE, kConnectTimeoutMs, nullptr, resource,
                                           sizeof resource, nullptr, nullptr)) {
            if (cups_dinfo_t *info = cupsCopyDestInfo(http, dest)) {
                const int count = cupsGetDestMediaCount(http, dest, info, CUPS_MEDIA_FLAGS_DEFAULT);
                for (int i = 0; i < count; ++i) {
                    cups_size_t size{};
                    if (!cupsGetDestMediaByIndex(http, dest, info, i, CUPS_MEDIA_FLAGS_DEFAULT, &size))
                        continue;
                    const QString name = PaperNameOf(size.media);
                    // The same size is listed once per margin variant (bordered, borderless).
                    const bool seen = std::any_of(caps.papers.cbegin(), caps.papers.cend(),
                                                  [&](const Paper &paper) { return paper.name == name; });
                    if (!seen && !name.isEmpty())
                        caps.papers.append({name, QSizeF(size.width / 100.0, size.length / 100.0)});
                }
                cups_size_t size{};
                if (cupsGetDestMediaDefault(http, dest, info, CUPS_MEDIA_FLAGS_DEFAULT, &size))
                    caps.defaultPaper = PaperNameOf(size.media);
                caps.bins = Strings(cupsFindDestSupported(http, dest, info, CUPS_MEDIA_SOURCE));
                caps.defaultBin = Strings(cupsFindDestDefault(http, dest, info, CUPS_MEDIA_SOURCE)).value(0);
                cupsFreeDestInfo(info);
            }
            httpClose(http);
        }
    }
    if (caps.papers.isEmpty()) {
        caps.papers = CommonPapers();
        caps.defaultPaper = QStringLiteral("A4");
    }
    if (caps.bins.isEmpty()) {
        caps.bins = {TPrinterSetup::AutoBin};
        caps.defaultBin = TPrinterSetup::AutoBin;
    }
    return caps;
}

Capabilities CapabilitiesOf(const QString &printer)
{
    return printer == TPrinterSetup::PdfPrinter ? PdfCapabilities() : QueueCapabilities(printer);
}

std::optional<Paper> FindPaper(const Capabilities &caps, const QString &name)
{
    if (name.isEmpty())
        return std::nullopt;
    for (const Paper &paper : caps.papers)
        if (paper.name.compare(name, Qt::CaseInsensitive) == 0)
            return paper;
    return std::nullopt;
}

Paper DefaultPaper(const Capabilities &caps)
{
    if (auto paper = FindPaper(caps, caps.defaultPaper))
        return *paper;
    if (auto paper = FindPaper(caps, QStringLiteral("A4")))
        return *paper;
    return caps.papers.constFirst();
}

QString FindBin(const Capabilities &caps, const QString &name)
{
    if (name.isEmpty())
        return {};
    for (const QString &bin : caps.bins)
        if (bin.compare(name, Qt::CaseInsensitive) == 0)
            return bin;
    return {};
}

QString DefaultBin(const Capabilities &caps)
{
    if (QString bin = FindBin(caps, caps.defaultBin); !bin.isEmpty())
        return bin;
    return caps.bins.value(0, TPrinterSetup::AutoBin);
}

} // namespace

TPrinterSetup::TPrinterSetup()
{
    SetPrinterName(QString());
}

QStringList TPrinterSetup::GetPrinterList() const
{
    QStringList names;
    Destinations destinations;
    for (cups_dest_t *dest : destinations.Queues())
        names.append(QString::fromUtf8(dest->name));
    names.append(PdfPrinter);
    return names;
}

QStringList TPrinterSetup::GetPaperList() const
{
    QStringList names;
    for (const Paper &paper : CapabilitiesOf(m_printer).papers)
        names.append(paper.name);
    return names;
}

QStringList TPrinterSetup::GetBinList() const
{
    return CapabilitiesOf(m_printer).bins;
}

QString TPrinterSetup::DefaultPrinterName()
{
    Destinations destinations;
    for (cups_dest_t *dest : destinations.Queues())
        if (dest->is_default)
            return QString::fromUtf8(dest->name);
    return PdfPrinter;
}

void TPrinterSetup::SetPrinterName(const QString &name)
{
    QString chosen;
    if (!name.isEmpty()) {
        for (const QString &printer : GetPrinterList())
            if (printer.compare(name, Qt::CaseInsensitive) == 0)
                chosen = printer;
    }
    m_printer = chosen.isEmpty() ? DefaultPrinterName() : chosen;

    const Capabilities caps = CapabilitiesOf(m_printer);
    const Paper paper = DefaultPaper(caps);
    m_paper = paper.name;
    m_paperSize = paper.millimetres;
    m_bin = DefaultBin(caps);
}

void TPrinterSetup::SetPaperName(const QString &name)
{
    const Capabilities caps = CapabilitiesOf(m_printer);
    const Paper paper = FindPaper(caps, name).value_or(DefaultPaper(caps));
    m_paper = paper.name;
    m_paperSize = paper.millimetres;
}

void TPrinterSetup::SetBinName(const QString &name)
{
    const Capabilities caps = CapabilitiesOf(m_printer);
    const QString bin = FindBin(caps, name);
    m_bin = bin.isEmpty() ? DefaultBin(caps) : bin;
}

QPageSize TPrinterSetup::GetPageSize() const
{
    if (m_paperSize.isEmpty())
        return QPageSize(QPageSize::A4);
    return QPageSize(m_paperSize, QPageSize::Millimeter, m_paper, QPageSize::FuzzyMatch);
}

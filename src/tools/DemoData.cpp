// The sample plant year (pMelsuto --demo-data): a year of a plausible plant, planned in
// memory from a fixed seed, then written into a new database file.
#include "tools/DemoData.h"

#include "common/Acelib.h"
#include "common/AppError.h"
#include "common/Currency.h"
#include "common/Formats.h"
#include "common/SafeFile.h"
#include "db/uCheckDB.h"
#include "db/RowStores.h"
#include "db/uFDC.h"
#include "db/FieldLimits.h"
#include "master/Kouseiin.h"
#include "master/Shiiresaki.h"
#include "master/Zairyo.h"
#include "master/ZairyoKubun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <map>
#include <span>
#include <vector>

namespace {

// Pseudo-random numbers from a fixed seed (splitmix64), the same on every platform and
// standard library, so the same options always give the same year.
class Dice {
public:
    explicit Dice(quint64 seed) : m_state(seed) {}

    // Uniform in [lo, hi).
    double Between(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    bool Chance(double p) { return Unit() < p; }

private:
    quint64 Next()
    {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    double Unit() { return static_cast<double>(Next() >> 11) / 9007199254740992.0; }

    quint64 m_state;
};

constexpr quint64 kSeed = 0x5A4D504C414E5431ULL;

// ---- The plant ---------------------------------------------------------------------------

// Mix shipped in a month of ordinary demand, tonnes.
constexpr double kVirginPerMonth = 3400;
constexpr double kRecycledPerMonth = 2600;

// Demand by calendar month: public works peak towards the end of the fiscal year.
double Season(int month)
{
    static const double factor[12] = {1.15, 1.20, 1.30, 0.75, 0.80, 0.85, 0.90, 0.80, 0.95, 1.05, 1.10, 1.20};
    return factor[month - 1];
}

enum class Maker { Oil, Filler, Stone, Recycled, Chemical };

struct Producer {
    const char *company; // the supplier's name
    const char *label;   // added to a material name when several producers make that kind
};

constexpr Producer kOilProducers[] = {{"東和石油販売", "東和"}, {"大洋石油", "大洋"}, {"三星エネルギー", "三星"}};
constexpr Producer kFillerProducers[] = {{"西日本石灰工業", "西日本"}, {"白峰鉱産", "白峰"}};
constexpr Producer kStoneProducers[] = {
    {"北辰砕石", "北辰"}, {"丸山鉱業", "丸山"}, {"千歳砕石", "千歳"}, {"岩城産業", "岩城"}, {"緑川砂利", "緑川"}};
constexpr Producer kRecycledProducers[] = {{"中央リサイクル", "中央"}, {"東部再生資源", "東部"}};
constexpr Producer kChemicalProducers[] = {{"三協化成", "三協"}, {"日進ケミカル", "日進"}};

std::span<const Producer> ProducersOf(Maker maker)
{
    switch (maker) {
    case Maker::Oil: return kOilProducers;
    case Maker::Filler: return kFillerProducers;
    case Maker::Stone: return kStoneProducers;
    case Maker::Recycled: return kRecycledProducers;
    case Maker::Chemical: return kChemicalProducers;
    }
    return kOilProducers;
}

// A kind of material as the plant buys it.
struct Kind {
    const char *name;     // the material name
    const char *shipping; // the shipping name it is used and stocked under
    const char *kubun;    // its class (one of the eight default classes)
    const char *unit;     // "t", "L" or "kg"
    Maker maker;
    double perVirgin;     // use per tonne of virgin mix, in the unit
    double perRecycled;   // use per tonne of recycled mix
    double deliveries;    // expected arrival rows per arrival day, all members and suppliers together
    double density;       // unit volume mass
    int bunpai;           // distribution method: 0 出荷量, 1 出資額, 2 その他の割合
};

constexpr Kind kKinds[] = {
    {"ストアス60/80", "ストアス", "アスファルト", "t", Maker::Oil, 0.052, 0.028, 0.6, 1.020, 0},
    {"石粉", "石粉", "石粉", "t", Maker::Filler, 0.048, 0.030, 0.4, 1.100, 0},
    {"6号砕石", "6号砕石", "骨材", "t", Maker::Stone, 0.230, 0.120, 2.6, 1.550, 0},
    {"7号砕石", "7号砕石", "骨材", "t", Maker::Stone, 0.140, 0.080, 2.0, 1.500, 0},
    {"スクリーニングス", "スクリーニングス", "砂", "t", Maker::Stone, 0.160, 0.090, 2.0, 1.720, 0},
    {"粗目砂", "砂", "砂", "t", Maker::Stone, 0.100, 0.050, 1.6, 1.600, 0},
    {"再生骨材13-0", "再生骨材", "再生骨材", "t", Maker::Recycled, 0.000, 0.520, 1.8, 1.450, 0},
    {"A重油", "重油", "重油", "L", Maker::Oil, 7.0, 7.8, 0.2, 0.860, 0},
    {"剥離防止剤", "剥離防止剤", "特殊資材", "kg", Maker::Chemical, 0.30, 0.20, 0.08, 1.000, 1},
    {"改質Ⅱ型", "改質アスファルト", "改質アスファルト", "t", Maker::Oil, 0.008, 0.000, 0.15, 1.030, 2},
    {"細目砂", "砂", "砂", "t", Maker::Stone, 0.080, 0.040, 1.6, 1.580, 0},
    {"5号砕石", "5号砕石", "骨材", "t", Maker::Stone, 0.090, 0.040, 1.6, 1.580, 0},
    {"再生骨材20-13", "再生粗骨材", "再生骨材", "t", Maker::Recycled, 0.000, 0.180, 1.2, 1.480, 0},
    {"ストアス80/100", "ストアス", "アスファルト", "t", Maker::Oil, 0.004, 0.006, 0.2, 1.010, 0},
    {"消石灰", "消石灰", "石粉", "t", Maker::Filler, 0.004, 0.004, 0.15, 0.550, 0},
    {"中温化剤", "中温化剤", "特殊資材", "kg", Maker::Chemical, 0.20, 0.10, 0.08, 1.000, 1},
    {"改質Ⅲ型", "改質アスファルト", "改質アスファルト", "t", Maker::Oil, 0.004, 0.000, 0.15, 1.030, 2},
    {"4号砕石", "4号砕石", "骨材", "t", Maker::Stone, 0.040, 0.020, 1.2, 1.600, 0},
    {"砕砂", "砕砂", "砂", "t", Maker::Stone, 0.060, 0.030, 1.4, 1.650, 0},
    {"山砂", "山砂", "砂", "t", Maker::Stone, 0.040, 0.020, 1.2, 1.500, 0},
    {"植物繊維", "植物繊維", "特殊資材", "kg", Maker::Chemical, 0.10, 0.00, 0.08, 0.300, 1},
    {"再生骨材5-0", "再生骨材", "再生骨材", "t", Maker::Recycled, 0.000, 0.080, 1.0, 1.400, 0},
    {"セメント", "セメント", "石粉", "t", Maker::Filler, 0.003, 0.002, 0.1, 1.250, 0},
};
constexpr int kKindCount = int(std::size(kKinds));

// The kinds of the first twelve materials: one of every class first ("再生骨材" and "重油"
// among them), then a second 6号砕石 and 細目砂, each sharing a shipping name with a
// material before it. Further materials take the remaining kinds, then every kind again
// from another producer.
constexpr int kFirstKinds[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 2, 10};

const char *const kMemberNames[] = {"東邦建設", "北陸道路", "南海舗装", "大和工業", "みどり建設",
                                    "青葉舗道", "三和道路", "富士土木", "朝日建工", "白鷺組"};
constexpr int kMaxMembers = int(std::size(kMemberNames));
constexpr int kMinMaterials = 10;
constexpr int kMaxMaterials = 100;

// A trading company that delivers some materials besides their producers, for some members.
const char *const kTrader = "港南商事";

QString Text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// x rounded to the given number of decimal places (negative: to tens, hundreds …).
double Rounded(double x, int places)
{
    const double scale = std::pow(10.0, places);
    return std::round(x * scale) / scale;
}

// Decimal places a quantity is kept with, by unit: arrivals and stock, and material use.
int StockPlaces(const QString &unit)
{
    return unit == QLatin1String("t") ? 2 : unit == QLatin1String("kg") ? 0 : -1;
}
int UsePlaces(const QString &unit)
{
    return unit == QLatin1String("t") ? 3 : unit == QLatin1String("kg") ? 1 : 0;
}

// A value as the program reads it back from a FLOAT column: single precision, then four
// decimal places.
Currency Stored(double value)
{
    return Currency::FromDouble(static_cast<float>(value));
}

// ---- The plan: the whole year in memory ----------------------------------------------------

struct Material {
    QString name;
    const Kind *kind = nullptr;
    QString producer; // the company whose supplier is the material's shipping source
    int shipping = 0; // index into Plan::shipping
    int id = 0;
};

struct ShippingName {
    QString name;
    QString unit;
    double density = 0;
    double perVirgin = 0;   // over the distinct kinds stocked under the name
    double perRecycled = 0;
    bool heavyOil = false;
    QList<int> materials;   // indexes into Plan::materials
    QList<const Kind *> kinds;
    int id = 0;
};

struct Supplier {
    QString name;
    QString contact;
    QStringList materials;
    QList<int> members; // indexes into Plan::members
    int id = 0;
};

struct Member {
    QString name;
    Currency invest;
    Currency prop;
    int id = 0;
};

struct Arrival {
    QDate day;
    int member;   // index into Plan::members
    int supplier; // index into Plan::suppliers
    int material; // index into Plan::materials
    double value;
};

struct Use {
    QDate month;
    int member;
    int zid;      // -4 V出荷, -3 R出荷, else an index into Plan::shipping (mapped to its ID on writing)
    double value;
};

struct Plan {
    std::vector<Member> members;
    std::vector<Material> materials;
    std::vector<ShippingName> shipping;
    std::vector<Supplier> suppliers;
    std::vector<Arrival> arrivals;
    std::vector<Use> uses;
    std::vector<std::vector<double>> stock; // [shipping][month start 0..12]
    QStringList energy;                      // Energy.Data of each month
    std::vector<QList<double>> previousYear; // per member: V, R of the previous year
};

void CheckOptions(const DemoOptions &options)
{
    if (!options.yearStart.isValid() || options.yearStart.day() != 1)
        throw AppError(QStringLiteral("年度の開始日は月の初日にしてください: %1").arg(DateToStr(options.yearStart)));
    if (options.members < 1 || options.members > kMaxMembers)
        throw AppError(QStringLiteral("構成員の数は 1 から %1 までにしてください: %2").arg(kMaxMembers).arg(options.members));
    if (options.materials < kMinMaterials || options.materials > kMaxMaterials)
        throw AppError(QStringLiteral("材料の数は %1 から %2 までにしてください: %3")
                           .arg(kMinMaterials)
                           .arg(kMaxMaterials)
                           .arg(options.materials));
    if (options.daysPerMonth < 0 || options.daysPerMonth > 31)
        throw AppError(QStringLiteral("1 か月の入荷日数は 0（稼働日すべて）から 31 までにしてください: %1")
                           .arg(options.daysPerMonth));
}

// Whole-number shares of 100 in proportion to weights, the remainders going to the largest
// fractions (earlier members first on ties).
std::vector<int> SharesOf100(const std::vector<double> &weights)
{
    double total = 0;
    for (double w : weights)
        total += w;
    std::vector<int> shares;
    std::vector<std::pair<double, int>> fractions;
    int given = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        const double exact = 100.0 * weights[i] / total;
        shares.push_back(int(std::floor(exact + 1e-9)));
        given += shares.back();
        fractions.push_back({-(exact - shares.back()), int(i)});
    }
    std::stable_sort(fractions.begin(), fractions.end());
    for (int i = 0; given < 100; ++i, ++given)
        ++shares[fractions[size_t(i) % fractions.size()].second];
    return shares;
}

void PlanMembers(Plan &plan, int count)
{
    std::vector<double> investWeights, propWeights;
    for (int i = 0; i < count; ++i) {
        investWeights.push_back(2.0 * count - i); // the sponsor first, then smaller partners
        propWeights.push_back(1.0);
    }
    const std::vector<int> invest = SharesOf100(investWeights);
    const std::vector<int> prop = SharesOf100(propWeights);
    for (int i = 0; i < count; ++i)
        plan.members.push_back({Text(kMemberNames[i]), Currency::FromInt(invest[size_t(i)]),
                                Currency::FromInt(prop[size_t(i)])});
}

// The kind of each material, in the order the materials are added.
std::vector<int> MaterialKinds(int count)
{
    std::vector<int> kinds(std::begin(kFirstKinds), std::end(kFirstKinds));
    for (int k = 0; k < kKindCount; ++k)
        if (std::find(kinds.begin(), kinds.end(), k) == kinds.end())
            kinds.push_back(k);
    for (int k = 0; int(kinds.size()) < count; k = (k + 1) % kKindCount)
        kinds.push_back(k);
    kinds.resize(size_t(count));
    return kinds;
}

void PlanMaterials(Plan &plan, int count)
{
    const std::vector<int> kinds = MaterialKinds(count);
    std::vector<int> uses(kKindCount, 0);
    for (int k : kinds)
        ++uses[size_t(k)];
    std::vector<int> used(kKindCount, 0);
    for (int k : kinds) {
        const Kind &kind = kKinds[k];
        // Producers take turns within their line, starting after the kinds before this one.
        int earlier = 0;
        for (int e = 0; e < k; ++e)
            earlier += kKinds[e].maker == kind.maker;
        const std::span<const Producer> producers = ProducersOf(kind.maker);
        const int turn = used[size_t(k)]++;
        const Producer &producer = producers[size_t(earlier + turn) % producers.size()];
        QString label = Text(producer.label);
        if (turn >= int(producers.size()))
            label += QString::number(turn / int(producers.size()) + 1);

        Material material;
        material.kind = &kind;
        material.producer = Text(producer.company);
        material.name = uses[size_t(k)] > 1 ? Text(kind.name) + QStringLiteral("（") + label + QStringLiteral("）")
                                            : Text(kind.name);
        const QString shipping = Text(kind.shipping);
        auto it = std::find_if(plan.shipping.begin(), plan.shipping.end(),
                               [&](const ShippingName &s) { return s.name == shipping; });
        if (it == plan.shipping.end()) {
            ShippingName name;
            name.name = shipping;
            name.unit = Text(kind.unit);
            name.density = kind.density;
            name.heavyOil = shipping == QStringLiteral("重油");
            plan.shipping.push_back(name);
            it = plan.shipping.end() - 1;
        }
        if (!it->kinds.contains(&kind)) {
            it->kinds << &kind;
            it->perVirgin += kind.perVirgin;
            it->perRecycled += kind.perRecycled;
        }
        material.shipping = int(it - plan.shipping.begin());
        it->materials << int(plan.materials.size());
        plan.materials.push_back(material);
    }
}

// The supplier called company takes the material; a list that would pass the column's
// length goes to a further branch of the company.
int AddToSupplier(Plan &plan, const QString &company, const QString &material)
{
    for (int branch = 1;; ++branch) {
        const QString name = branch == 1 ? company : company + QStringLiteral("第%1営業所").arg(branch);
        auto it = std::find_if(plan.suppliers.begin(), plan.suppliers.end(),
                               [&](const Supplier &s) { return s.name == name; });
        if (it == plan.suppliers.end()) {
            Supplier supplier;
            supplier.name = name;
            plan.suppliers.push_back(supplier);
            it = plan.suppliers.end() - 1;
        }
        if ((it->materials + QStringList{material}).join(kTab).size() <= kListLength) {
            it->materials << material;
            return int(it - plan.suppliers.begin());
        }
    }
}

// Which members a supplier delivers for: with up to three members every one (every third
// supplier leaves one out), with more a window of about half of them.
QList<int> MembersServed(int supplier, bool trader, int members)
{
    int count = members;
    int start = 0;
    if (trader) {
        count = std::max(1, members / 2);
        start = members > 1 ? 1 : 0;
    } else if (members <= 3) {
        if (supplier % 3 == 2 && members > 1) {
            count = members - 1;
            start = 1;
        }
    } else {
        count = (members + 1) / 2;
        start = (supplier * 3) % members;
    }
    QList<int> served;
    for (int i = 0; i < count; ++i)
        served << (start + i) % members;
    std::sort(served.begin(), served.end());
    return served;
}

void PlanSuppliers(Plan &plan)
{
    const int members = int(plan.members.size());
    for (const Material &material : plan.materials)
        AddToSupplier(plan, material.producer, material.name);
    const size_t producers = plan.suppliers.size();
    for (size_t m = 1; m < plan.materials.size(); m += 3)
        AddToSupplier(plan, Text(kTrader), plan.materials[m].name);
    for (size_t s = 0; s < plan.suppliers.size(); ++s) {
        Supplier &supplier = plan.suppliers[s];
        supplier.members = MembersServed(int(s), s >= producers, members);
        supplier.contact = QStringLiteral("営業課 0%1-%2-%3")
                               .arg(770 + int(s) * 37 % 200)
                               .arg(20 + int(s) * 13 % 70)
                               .arg(1000 + int(s) * 379 % 9000);
    }
}

// The arrivals screen finds a supplier's materials and members by looking for each name
// inside the joined list: no name may turn up in a list it is not on.
void CheckListsMatchWhole(const Plan &plan)
{
    for (const Supplier &supplier : plan.suppliers) {
        const QString materials = supplier.materials.join(kTab);
        for (const Material &material : plan.materials)
            if (materials.contains(material.name) != supplier.materials.contains(material.name))
                throw AppError(QStringLiteral("サンプルデータの材料名「%1」が %2 の取扱品目の別の名前に含まれます。")
                                   .arg(material.name, supplier.name));
        QStringList names;
        for (int m : supplier.members)
            names << plan.members[size_t(m)].name;
        const QString joined = names.join(kTab);
        for (const Member &member : plan.members)
            if (joined.contains(member.name) != names.contains(member.name))
                throw AppError(QStringLiteral("サンプルデータの構成員名「%1」が %2 の構成員の別の名前に含まれます。")
                                   .arg(member.name, supplier.name));
    }
}

bool IsWorkingDay(const QDate &day)
{
    if (day.dayOfWeek() == Qt::Sunday)
        return false;
    const int md = day.month() * 100 + day.day();
    const bool newYear = md >= 1229 || md <= 103;
    const bool goldenWeek = md >= 503 && md <= 505;
    const bool obon = md >= 813 && md <= 816;
    return !newYear && !goldenWeek && !obon;
}

// The arrival days of the month from start: every working day, or daysPerMonth of them
// spread evenly.
QList<QDate> ArrivalDays(const QDate &start, int daysPerMonth)
{
    QList<QDate> working;
    for (QDate day = start; day <= NextSimebi(start); day = day.addDays(1))
        if (IsWorkingDay(day))
            working << day;
    if (daysPerMonth == 0 || daysPerMonth >= working.size())
        return working;
    QList<QDate> chosen;
    for (int i = 0; i < daysPerMonth; ++i)
        chosen << working[int((i + 0.5) * working.size() / daysPerMonth)];
    return chosen;
}

// The member-supplier pairs that can deliver each material: every member of every supplier
// listing it.
std::vector<std::vector<std::pair<int, int>>> PairsOf(const Plan &plan)
{
    std::vector<std::vector<std::pair<int, int>>> pairs(plan.materials.size());
    for (size_t m = 0; m < plan.materials.size(); ++m)
        for (size_t s = 0; s < plan.suppliers.size(); ++s)
            if (plan.suppliers[s].materials.contains(plan.materials[m].name))
                for (int k : plan.suppliers[s].members)
                    pairs[m].push_back({k, int(s)});
    return pairs;
}

// Sends one month's arrivals of a material: deliveries on some of the arrival days, in
// all about target. Returns the quantity sent, as it will be read back.
Currency Deliver(Plan &plan, Dice &dice, int material, const QList<QDate> &days,
                 const std::vector<std::pair<int, int>> &pairs, double target)
{
    const Kind &kind = *plan.materials[size_t(material)].kind;
    const QString unit = Text(kind.unit);
    const double chance = std::min(0.9, kind.deliveries / double(pairs.size()));
    std::vector<Arrival> chosen;
    for (const QDate &day : days)
        for (const auto &[member, supplier] : pairs)
            if (dice.Chance(chance))
                chosen.push_back({day, member, supplier, material, 0});
    // Something comes every month the plant needs it, however seldom it is ordered.
    if (chosen.empty() && target > 0 && !days.isEmpty()) {
        const auto &[member, supplier] = pairs[size_t(dice.Between(0, double(pairs.size())))];
        chosen.push_back({days[qsizetype(dice.Between(0, double(days.size())))], member, supplier, material, 0});
    }
    Currency sent;
    for (Arrival &arrival : chosen) {
        arrival.value = Rounded(target / double(chosen.size()) * dice.Between(0.6, 1.4), StockPlaces(unit));
        if (arrival.value <= 0)
            continue;
        sent += Stored(arrival.value);
        plan.arrivals.push_back(arrival);
    }
    return sent;
}

void PlanYear(Plan &plan, Dice &dice, const DemoOptions &options)
{
    const size_t members = plan.members.size();
    const auto pairs = PairsOf(plan);

    // Stock kept at about half a month of ordinary use.
    std::vector<double> keep;
    plan.stock.assign(plan.shipping.size(), {});
    for (size_t g = 0; g < plan.shipping.size(); ++g) {
        const ShippingName &name = plan.shipping[g];
        keep.push_back(0.5 * (kVirginPerMonth * name.perVirgin + kRecycledPerMonth * name.perRecycled));
        plan.stock[g].push_back(Rounded(keep[g] * dice.Between(0.7, 1.3), StockPlaces(name.unit)));
    }
    std::vector<QList<double>> shipped(members, {0, 0});

    Currency meterV = Currency::FromInt(1852340);
    Currency meterR = Currency::FromInt(926115);
    Currency meterAP = Currency::FromDouble(45210.3);
    Currency meterCR = Currency::FromDouble(128456.0);

    for (int month = 0; month < 12; ++month) {
        const QDate start = MonthAdd(options.yearStart, month);
        const QList<QDate> days = ArrivalDays(start, options.daysPerMonth);

        // Mix shipments, shared among the members about as they invested.
        const double season = Season(start.month());
        const double virgin = kVirginPerMonth * season * dice.Between(0.95, 1.05);
        const double recycled = kRecycledPerMonth * season * dice.Between(0.95, 1.05);
        std::vector<double> weight;
        double weights = 0;
        for (const Member &member : plan.members) {
            weight.push_back(member.invest.ToDouble() * dice.Between(0.85, 1.15));
            weights += weight.back();
        }
        std::vector<double> v(members), r(members);
        double shippedAll = 0;
        for (size_t k = 0; k < members; ++k) {
            v[k] = Rounded(virgin * weight[k] / weights, 1);
            r[k] = Rounded(recycled * weight[k] / weights, 1);
            plan.uses.push_back({start, int(k), -4, v[k]});
            plan.uses.push_back({start, int(k), -3, r[k]});
            shipped[k][0] += v[k];
            shipped[k][1] += r[k];
            shippedAll += double(float(v[k])) + double(float(r[k]));
        }

        Currency heavyOilUsed;
        int heavyOil = -1;
        for (size_t g = 0; g < plan.shipping.size(); ++g) {
            const ShippingName &name = plan.shipping[g];
            // The month's use: per member from its shipments; heavy oil for the plant.
            double use = 0;
            if (name.heavyOil) {
                heavyOil = int(g);
                use = Rounded((virgin * name.perVirgin + recycled * name.perRecycled) * dice.Between(0.97, 1.03), 0);
            } else {
                for (size_t k = 0; k < members; ++k) {
                    const double value = Rounded((v[k] * name.perVirgin + r[k] * name.perRecycled)
                                                     * dice.Between(0.97, 1.03),
                                                 UsePlaces(name.unit));
                    if (value > 0)
                        plan.uses.push_back({start, int(k), int(g), value});
                    use += value;
                }
            }

            // Orders bring the stock back towards what the plant keeps.
            const double opening = plan.stock[g].back();
            const double target = std::max(0.0, use * dice.Between(0.98, 1.03) + (keep[g] - opening) * 0.6);
            std::vector<double> split;
            double splits = 0;
            for (qsizetype i = 0; i < name.materials.size(); ++i) {
                split.push_back(dice.Between(0.6, 1.4));
                splits += split.back();
            }
            Currency arrived;
            for (qsizetype i = 0; i < name.materials.size(); ++i) {
                const int m = name.materials[i];
                arrived += Deliver(plan, dice, m, days, pairs[size_t(m)], target * split[size_t(i)] / splits);
            }

            // What the stocktaking finds: for heavy oil the meters' use exactly, for the rest
            // the recorded use give or take the weighing.
            const double counted = name.heavyOil ? use : use * (1 + dice.Between(-0.015, 0.015));
            const double closing = std::max(0.0, Rounded(Stored(opening).ToDouble() + arrived.ToDouble() - counted,
                                                         StockPlaces(name.unit)));
            plan.stock[g].push_back(closing);
            if (name.heavyOil)
                heavyOilUsed = Stored(opening) + arrived - Stored(closing);
        }

        // Heavy oil by member, as the materials-used screen divides it: in proportion to
        // each member's shipments of the month.
        if (heavyOil >= 0)
            for (size_t k = 0; k < members; ++k) {
                const double own = double(float(v[k])) + double(float(r[k]));
                plan.uses.push_back({start, int(k), heavyOil,
                                     Currency::FromDouble(own / shippedAll * heavyOilUsed.ToDouble()).ToDouble()});
            }

        // Meters: the two burners share the heavy oil about as the two mixes need it; the
        // AP meter counts sixtieths of a kWh.
        const double burnerV = virgin * 7.0 / (virgin * 7.0 + recycled * 7.8);
        const Currency oil = heavyOilUsed;
        const Currency useV = Currency::FromDouble(Rounded(oil.ToDouble() * burnerV * dice.Between(0.99, 1.01), 0));
        const Currency useR = Currency::FromDouble(Rounded(oil.ToDouble() * (1 - burnerV) * dice.Between(0.99, 1.01), 0));
        const Currency stepAP = Currency::FromDouble(Rounded((virgin + recycled) * 4.6 / 60 * dice.Between(0.97, 1.03), 1));
        const Currency useCR = Currency::FromDouble(Rounded((virgin + recycled) * 1.3 + 900 * dice.Between(0.9, 1.1), 1));
        const Currency useAP = stepAP * 60;
        const QStringList items = {
            Format("%1.0n", meterV), Format("%1.0n", meterV + useV), Format("%1.0n", useV),
            Format("%1.0n", meterR), Format("%1.0n", meterR + useR), Format("%1.0n", useR),
            Format("%1.0n", useV + useR),
            Format("%1.1n", meterAP), Format("%1.1n", meterAP + stepAP), Format("%1.1n", useAP),
            Format("%1.1n", meterCR), Format("%1.1n", meterCR + useCR), Format("%1.1n", useCR),
            Format("%1.1n", useAP + useCR), QString()};
        plan.energy << items.join(kTab);
        meterV += useV;
        meterR += useR;
        meterAP += stepAP;
        meterCR += useCR;
    }

    // The previous year, a little quieter than this one.
    for (size_t k = 0; k < members; ++k)
        plan.previousYear.push_back({Rounded(shipped[k][0] * dice.Between(0.9, 1.05), 1),
                                     Rounded(shipped[k][1] * dice.Between(0.9, 1.05), 1)});
}

Plan MakePlan(const DemoOptions &options)
{
    Plan plan;
    Dice dice(kSeed);
    PlanMembers(plan, options.members);
    PlanMaterials(plan, options.materials);
    PlanSuppliers(plan);
    CheckListsMatchWhole(plan);
    PlanYear(plan, dice, options);
    return plan;
}

// ---- Writing ------------------------------------------------------------------------------

// The entities and row stores work on DataPath(): point it at the new file while they
// store, and back afterwards.
class DataPathScope {
public:
    explicit DataPathScope(const QString &file) : m_saved(DataPath()) { SetDataPath(file); }
    ~DataPathScope() { SetDataPath(m_saved); }
    DataPathScope(const DataPathScope &) = delete;
    DataPathScope &operator=(const DataPathScope &) = delete;

private:
    QString m_saved;
};

void WriteMembers(Plan &plan)
{
    for (size_t k = 0; k < plan.members.size(); ++k) {
        Member &member = plan.members[k];
        TKouseiin entity;
        entity.AssignKaisyamei(member.name);
        entity.Invest = member.invest;
        entity.Prop = member.prop;
        entity.Ord = int(k);
        entity.PutData();
        member.id = entity.ID();
    }
}

void WriteSuppliers(Plan &plan)
{
    Fdc fdc = FdcCreate(DataPath());
    for (Supplier &supplier : plan.suppliers) {
        TShiiresaki entity;
        entity.AssignKaisyamei(supplier.name);
        entity.Renrakusaki = supplier.contact;
        entity.AtsukaiList = supplier.materials;
        for (int k : supplier.members)
            entity.KouseiList << plan.members[size_t(k)].name;
        entity.PutData(&fdc);
        supplier.id = entity.ID();
    }
    // The display order, as the supplier order screen stores it.
    FdcQuery &q = fdc.Query();
    q.SetSql({QStringLiteral("update Shiiresaki set Ord = :A where ID = :B")});
    for (size_t s = 0; s < plan.suppliers.size(); ++s) {
        q.SetInteger(QStringLiteral("A"), int(s));
        q.SetInteger(QStringLiteral("B"), plan.suppliers[s].id);
        q.ExecSQL();
    }
    fdc.Commit();
}

void WriteMaterials(Plan &plan)
{
    Fdc fdc = FdcCreate(DataPath());
    QStringList kubunNames;
    TZairyoKubun kubun;
    kubun.MakeList(kubunNames, &fdc); // the eight classes in display order
    for (Material &material : plan.materials) {
        const QString name = Text(material.kind->kubun);
        kubun.GetData(name, &fdc);
        if (kubun.ID() == 0)
            throw AppError(QStringLiteral("材料区分「%1」がありません。").arg(name));
        TZairyo entity;
        entity.SetZairyomei(material.name);
        entity.ZairyoKubun = kubun.ID();
        entity.UnitName = Text(material.kind->unit);
        entity.Syukkamei = plan.shipping[size_t(material.shipping)].name;
        entity.Bunpai = material.kind->bunpai;
        const auto supplier = std::find_if(plan.suppliers.begin(), plan.suppliers.end(),
                                           [&](const Supplier &s) { return s.name == material.producer; });
        entity.Moto->GetData(supplier->id, &fdc);
        entity.PutData(&fdc);
        material.id = entity.ID();
    }
    for (ShippingName &name : plan.shipping) {
        TSyukkamei entity;
        entity.GetData(name.name, &fdc);
        name.id = entity.ID();
    }

    // Display orders as the order editors store them: materials by class, then in the
    // order they were added; shipping names in the order of their first material.
    std::vector<size_t> order(plan.materials.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return kubunNames.indexOf(Text(plan.materials[a].kind->kubun))
               < kubunNames.indexOf(Text(plan.materials[b].kind->kubun));
    });
    FdcQuery &q = fdc.Query();
    q.SetSql({QStringLiteral("update Zairyo set Ord = :A where ID = :B")});
    QList<int> shippingOrder;
    for (size_t i = 0; i < order.size(); ++i) {
        const Material &material = plan.materials[order[i]];
        q.SetInteger(QStringLiteral("A"), int(i));
        q.SetInteger(QStringLiteral("B"), material.id);
        q.ExecSQL();
        if (!shippingOrder.contains(material.shipping))
            shippingOrder << material.shipping;
    }
    q.SetSql({QStringLiteral("update Syukkamei set Ord = :A where ID = :B")});
    for (qsizetype i = 0; i < shippingOrder.size(); ++i) {
        q.SetInteger(QStringLiteral("A"), int(i));
        q.SetInteger(QStringLiteral("B"), plan.shipping[size_t(shippingOrder[i])].id);
        q.ExecSQL();
    }
    fdc.Commit();
}

void WriteArrivals(const Plan &plan, const QDate &yearStart)
{
    // Per material, the year in one piece, as the arrivals screen stores a month.
    std::vector<QList<TNyukaRow>> rows(plan.materials.size());
    for (const Arrival &arrival : plan.arrivals)
        rows[size_t(arrival.material)].append({arrival.day, plan.members[size_t(arrival.member)].id,
                                               plan.suppliers[size_t(arrival.supplier)].id, arrival.value});
    Fdc fdc = FdcCreate(DataPath());
    for (size_t m = 0; m < rows.size(); ++m) {
        std::stable_sort(rows[m].begin(), rows[m].end(),
                         [](const TNyukaRow &a, const TNyukaRow &b) { return a.hiduke < b.hiduke; });
        ReplaceNyuka(plan.materials[m].id, yearStart, NendoSimebi(yearStart), rows[m], &fdc);
    }
    fdc.Commit();
}

void WriteUses(const Plan &plan)
{
    std::map<QDate, QList<TShiyouRow>> months;
    for (const Use &use : plan.uses)
        months[use.month].append({plan.members[size_t(use.member)].id,
                                  use.zid < 0 ? use.zid : plan.shipping[size_t(use.zid)].id, use.value});
    Fdc fdc = FdcCreate(DataPath());
    for (const auto &[month, rows] : months)
        ReplaceShiyou(month, rows, &fdc);
    fdc.Commit();
}

void WriteStock(const Plan &plan, const QDate &yearStart)
{
    QList<TZaikoRow> rows;
    for (size_t g = 0; g < plan.shipping.size(); ++g)
        for (int month = 0; month <= 12; ++month)
            rows.append({plan.shipping[g].id, MonthAdd(yearStart, month), plan.stock[g][size_t(month)]});
    ReplaceZaiko(yearStart, MonthAdd(yearStart, 12), rows);
}

void WriteDensities(const Plan &plan, const QDate &yearStart)
{
    Fdc fdc = FdcCreate(DataPath());
    FdcQuery &q = fdc.Query();
    q.SetSql({QStringLiteral("insert into Mitsudo (Hiduke, ZairyoID, Density) values (:A, :B, :C)")});
    for (const ShippingName &name : plan.shipping) {
        q.SetDate(QStringLiteral("A"), yearStart);
        q.SetInteger(QStringLiteral("B"), name.id);
        q.SetFloat(QStringLiteral("C"), name.density);
        q.ExecSQL();
    }
    fdc.Commit();
}

void WriteMeters(const Plan &plan, const QDate &yearStart)
{
    QList<TEnergyRow> rows;
    for (int month = 0; month < 12; ++month)
        rows.append({MonthAdd(yearStart, month), plan.energy[month]});
    ReplaceEnergy(yearStart, MonthAdd(yearStart, 11), rows);
}

// The previous year's shipments as the previous-year screen stores them: ID, name, Ｖ, Ｒ,
// total and share of all members' total.
void WritePreviousYear(const Plan &plan, const QDate &yearStart)
{
    double all = 0;
    for (const QList<double> &year : plan.previousYear)
        all += year[0] + year[1];
    QList<TGozaiRow> rows;
    for (size_t k = 0; k < plan.members.size(); ++k) {
        const Member &member = plan.members[k];
        const double v = plan.previousYear[k][0];
        const double r = plan.previousYear[k][1];
        const QStringList items = {QString::number(member.id), member.name, Format("%1.3n", v), Format("%1.3n", r),
                                   Format("%1.3n", v + r), Format("%1.5n", (v + r) / all)};
        rows.append({member.id, items.join(kTab)});
    }
    ReplaceGozaiSyukka(yearStart.addYears(-1), rows);
}

void Write(const QString &file, Plan &plan, const DemoOptions &options)
{
    CheckDatabaseFile(file); // the tables and the eight classes
    const DataPathScope scope(file);
    WriteMembers(plan);
    WriteSuppliers(plan);
    WriteMaterials(plan);
    WriteArrivals(plan, options.yearStart);
    WriteUses(plan);
    WriteDensities(plan, options.yearStart);
    WriteStock(plan, options.yearStart);
    WriteMeters(plan, options.yearStart);
    WritePreviousYear(plan, options.yearStart);
}

} // namespace

void MakeDemoData(const QString &file, const DemoOptions &options)
{
    CheckOptions(options);
    if (file.isEmpty())
        throw AppError(QStringLiteral("サンプルデータのファイル名がありません。"));
    if (IsServerPath(file))
        throw AppError(QStringLiteral("サンプルデータはこの PC のファイルにだけ作れます: %1").arg(file));
    const QString path = QFileInfo(file).absoluteFilePath();
    if (QFileInfo::exists(path))
        throw AppError(QStringLiteral("%1 はすでにあります。サンプルデータは新しいファイルにだけ作ります。")
                           .arg(QDir::toNativeSeparators(path)));

    Plan plan = MakePlan(options);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Made under another name and put in place only when the whole year is in: a run that
    // is killed or fails leaves no half-filled sample behind.
    const QString temporary = TemporaryBeside(path);
    try {
        MakeDatabase(temporary);
        Write(temporary, plan, options);
        MoveIntoPlace(temporary, path, false);
    } catch (...) {
        QFile::remove(temporary);
        throw;
    }
}

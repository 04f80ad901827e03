#include "BenchData.h"

#include "common/Formats.h"
#include "common/RegistryUtility.h"
#include "db/uCheckDB.h"
#include "db/uFDC.h"
#include "master/Kouseiin.h"
#include "master/Shiiresaki.h"
#include "master/Zairyo.h"

#include <algorithm>

namespace {

QString Numbered(const char *stem, int i)
{
    return QString::fromUtf8(stem) + Format("%.2d", i);
}

} // namespace

void MakeBenchPlant(const QString &file, int members, int materials)
{
    CheckDatabaseFile(file);
    SetDataPath(file);
    PutKeyValue(QStringLiteral("プラントデータ"), file);
    PutKeyValue(QStringLiteral("プラント期間"), QStringLiteral("2024/04/01\t2024/04/30"));
    PutKeyValue(QStringLiteral("プラント年度"), QStringLiteral("2024/04/01\t2025/03/31"));

    QStringList memberNames;
    for (int i = 1; i <= members; ++i) {
        TKouseiin member;
        member.AssignKaisyamei(Numbered("構成員", i));
        member.Invest = Currency::FromInt(100) / members;
        member.Ord = i - 1;
        member.PutData();
        memberNames << member.Kaisyamei();
    }

    QStringList materialNames;
    for (int i = 1; i <= materials; ++i) {
        TZairyo material;
        material.SetZairyomei(Numbered("材料", i));
        material.ZairyoKubun = (i - 1) % 8 + 1;
        material.Syukkamei = Numbered("出荷名", (i + 1) / 2); // two materials a shipping name
        material.UnitName = QStringLiteral("t");
        material.PutData();
        materialNames << material.Zairyomei();
    }

    // Each supplier handles ten materials, overlapping its neighbours, for every member.
    const int suppliers = std::max(2, materials / 5);
    QList<QList<int>> supplierOf(materials);
    for (int s = 0; s < suppliers; ++s) {
        TShiiresaki supplier;
        supplier.AssignKaisyamei(Numbered("仕入先", s + 1));
        for (int k = 0; k < 10 && k < materials; ++k) {
            const int m = (s * 5 + k) % materials;
            if (!supplier.AtsukaiList.contains(materialNames[m])) {
                supplier.AtsukaiList << materialNames[m];
                supplierOf[m] << s + 1;
            }
        }
        supplier.KouseiList = memberNames;
        supplier.PutData();
    }

    Fdc fdc = FdcCreate(file);
    FdcQuery &q = fdc.Query();
    q.SetSql({QStringLiteral("update Shiiresaki set Ord = ID - 1")});
    q.ExecSQL();
    q.SetSql({QStringLiteral("update Zairyo set Ord = ID - 1")});
    q.ExecSQL();
    q.SetSql({QStringLiteral("update Syukkamei set Ord = ID - 1")});
    q.ExecSQL();
    int serial = 0;
    for (QDate day(2024, 4, 1); day <= QDate(2025, 3, 31); day = day.addDays(1)) {
        if (day.dayOfWeek() == Qt::Sunday)
            continue;
        for (int j = 0; j < 58; ++j, ++serial) {
            const int m = serial % materials;
            if (supplierOf[m].isEmpty())
                continue;
            q.SetSql({QStringLiteral("insert into Nyuka (Hiduke, KouseiID, ShiiresakiID, ZairyoID, InValue)"),
                      QStringLiteral("values (:A, :B, :C, :D, :E)")});
            q.SetDate(QStringLiteral("A"), day);
            q.SetInteger(QStringLiteral("B"), serial % members + 1);
            q.SetInteger(QStringLiteral("C"), supplierOf[m][serial % supplierOf[m].size()]);
            q.SetInteger(QStringLiteral("D"), m + 1);
            q.SetFloat(QStringLiteral("E"), 5 + (serial * 37 % 2000) / 100.0);
            q.ExecSQL();
        }
    }
    fdc.Commit();
}

// A child that keeps a database open, as another program would: it connects, reads, says
// "held" on its standard output and waits until it is killed. Run with FIREBIRD pointing
// at a configuration of the engine's exclusive mode, it holds the file for itself.
//   melsuto_hold_database DATABASE
#include "db/Engine.h"
#include "db/uFDC.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

int main(int argc, char **argv)
{
    PrepareEmbeddedEngine();
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    Fdc fdc = FdcCreate(QString::fromLocal8Bit(argv[1]));
    FdcQuery &q = fdc.Query();
    q.SetSql({QStringLiteral("select count(*) as N from Zairyo")});
    q.Open();
    std::puts("held");
    std::fflush(stdout);
    for (;;)
        QThread::sleep(1);
}

#pragma once
// Reports written to files from the command line, built by the report screens' own code
// for the plant month and year in the settings.
#include <QString>
#include <QStringList>

// The names REPORT may take.
QStringList ExportableReports();

// Writes report to out: a file ending in ".tsv" receives the report grid's text (every
// row and column, TAB between cells), one ending in ".xlsx" the workbook "Excel保存"
// writes, one ending in ".pdf" the pages "印刷" would print. The input screens write
// .tsv only. On any error nothing is written to out.
void ExportReport(const QString &report, const QString &out);

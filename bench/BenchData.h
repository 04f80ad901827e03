#pragma once
// A plant year big enough to measure with: members, materials over all eight classes,
// suppliers, and about 58 arrivals on every working day from 2024/04/01 to 2025/03/31.
#include <QString>

// Creates file with the schema, makes it the program's database, fills it, and sets the
// plant period to April 2024 and the plant year to 2024/04/01–2025/03/31.
void MakeBenchPlant(const QString &file, int members, int materials);

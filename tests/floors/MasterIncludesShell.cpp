// A master-data unit reaching up to the main menu: compiled with the master floor's include
// root, this must fail (the floors test expects the header not to be found).
#include "shell/uMain.h"

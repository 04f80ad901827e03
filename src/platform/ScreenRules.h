#pragma once
// The rules every window of the program follows, set once for the whole application:
//  - one Japanese face for every text (ScreenFont), so names mixing kana and Latin digits
//    read in one face;
//  - Return (Enter) on a focused button presses it, and the focused button shows a ring;
//  - no button presses itself on Return from a box or a grid: a button is the dialog's
//    default only where a screen makes it so on purpose (the unsaved-changes prompt, the
//    supplier-list correction), never merely by having had the focus.
class QApplication;

void InstallScreenRules(QApplication &app);

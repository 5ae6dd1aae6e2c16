// frmCatActions: the Category Actions window, shown modally without owner.
//
// Least form: the window comes with the category actions subsystem. Until
// then it is never loaded, its window lock calls have no window to lock, and
// showing it writes a trace line and shows nothing.
#pragma once

namespace qy::frmCatActions {

// The window is loaded (reading this does not load it).
bool Loaded();
// Suspends painting of the loaded window under a new window lock.
void SetWindowLock();
// Releases that lock 100 ms later.
void ClearWindowLock();
// Hides or shows the loaded window.
void Visible(bool bVisible);
// Shows the window modally without owner.
void Show();

}  // namespace qy::frmCatActions

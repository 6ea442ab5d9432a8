// The rules every window's menu bar follows: which items can be chosen, and
// who serves a chosen item.
#pragma once

class MenuItem;
class Window;

// Gives every item below root its automatic state before the window in front
// enables its own: AutoEnabled items on, the rest off.
void ResetMenuItems(MenuItem& root);

// Offers a chosen item to its receivers in turn: for the Undo, Cut, Copy and
// Paste roles, a focused text control of the window (its own editing); the
// window's handler of the item's name; the application's. A handler that
// returns True, or fails, ends the offer. When nobody has served the item,
// its role acts: Close closes the front window, Quit quits.
void DispatchMenuItem(Window& front, MenuItem& item);

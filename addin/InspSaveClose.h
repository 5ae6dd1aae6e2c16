// The add-in's own save of an item that is open in a window closes that
// window (Item.Close with olSave): while it does, the window's close-time
// work records no undo step and no recent categorization of its own, since
// the run that saves the item records them.
#pragma once

namespace qy::mSinkInsp {

class SaveClose {
public:
  SaveClose();
  ~SaveClose();
  SaveClose(const SaveClose&) = delete;
  SaveClose& operator=(const SaveClose&) = delete;
  // Whether such a save is closing a window now.
  static bool Active();
};

// The same mark for a caller that cannot hold the object (the categorize
// engine, below the add-in): held until the matching release, the marks
// nesting as the objects do.
void HoldSaveClose();
void ReleaseSaveClose();

}  // namespace qy::mSinkInsp

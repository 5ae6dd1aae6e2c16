// The controls of the emulated forms. Each control is a member object of its
// form (declared in the form class, constructed with the form), and while the
// form is loaded it is a child window in the window tree (its dialog id, class
// "Thunder..." and caption), inside the form or inside a container control
// (Frame, PictureBox). The timer control and the image manager have no window.
//
// Properties are read with Name() and written with Name(value), in twips for
// positions and sizes (relative to the container's inner area), as set. The
// control's window gets the nearest whole pixels. Reading or writing any
// property of a control whose form is not loaded loads the form first (its
// Load event runs), as a classic form does. Unloading the form destroys the
// windows; the next load starts from the class defaults, then the form's
// Design() and Form_Load.
//
// Events are plain function members named after the event (cmdOK.Click =
// [this] { cmdOK_Click(); }). Setting a value from code raises the events the
// real control raises for that change (CheckBox.Value: Click; TextBox.Text:
// Change; ListBox.ListIndex: Click). A user's action comes as window input
// (mouse buttons and keys sent to the control's window, the way the scripted
// user and SendInput deliver it): it gives the focus and raises MouseDown,
// MouseUp, then the control's Click, with ByUser() true meanwhile, so a
// handler can tell the user's click from a change made by code.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms/Types.h"
#include "platform/win/Types.h"

namespace qy::forms {

class Form;
class Control;

// What the scripted user and the host's terminal see of a control.
struct ControlInfo {
  std::string type;     // "CommandButton", "CheckBox", ...
  std::string name;     // Name, or Name(Index) for an element of a control array
  std::string caption;  // caption or text
  bool visible = true;  // the control and its containers
  bool enabled = true;  // the control and its containers
  int value = 0;        // check box 0/1/2, option button 0/1, list index, progress value
  bool isDefault = false;
  bool isCancel = false;
  std::vector<std::string> items;  // list and combo boxes
};

class Control {
public:
  // The control belongs to form; container is a Frame or PictureBox of the
  // same form (nullptr: the form itself). index >= 0 makes it an element of
  // the control array `name`.
  Control(Form& form, std::string name, Control* container = nullptr, int index = -1);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  // The control type as the classic TypeName answers it ("Label", ...).
  virtual std::string TypeName() const = 0;
  const std::string& Name() const { return name_; }
  int Index() const { return index_; }
  // Name, or Name(Index) for an element of a control array.
  std::string FullName() const;
  Form& Parent() const { return *form_; }
  Control* Container() const { return container_; }
  // A container control of the same form (nullptr: the form).
  void Container(Control* container);
  int DialogId() const { return dialogId_; }

  const std::string& Tag() const;
  void Tag(const std::string& value);
  double Left() const;
  void Left(double twips);
  double Top() const;
  void Top(double twips);
  double Width() const;
  void Width(double twips);
  double Height() const;
  void Height(double twips);
  // kUnchanged leaves a value as it is.
  void Move(double left, double top = kUnchanged, double width = kUnchanged, double height = kUnchanged);
  bool Visible() const;
  void Visible(bool value);
  bool Enabled() const;
  void Enabled(bool value);
  int TabIndex() const;
  void TabIndex(int value);
  bool TabStop() const;
  void TabStop(bool value);
  const forms::Font& Font() const;
  void Font(const forms::Font& font);
  void FontName(const std::string& name);
  void FontSize(double points);
  void FontBold(bool value);
  void FontItalic(bool value);
  void FontUnderline(bool value);
  std::uint32_t ForeColor() const;
  void ForeColor(std::uint32_t color);
  std::uint32_t BackColor() const;
  void BackColor(std::uint32_t color);
  const std::string& ToolTipText() const;
  void ToolTipText(const std::string& text);
  std::int32_t MousePointer() const;
  void MousePointer(std::int32_t value);
  // The control's window (loads the form); 0 for the windowless ones.
  platform::HWND hWnd() const;
  // Gives the control the focus; 5 when it is hidden or disabled or cannot
  // take the focus.
  void SetFocus();
  // 0 to the top of its siblings, 1 to the bottom.
  void ZOrder(int position = 0);
  // Whether the control can hold the focus (text, check and option boxes,
  // buttons, lists).
  virtual bool CanFocus() const { return false; }
  // Visible and enabled, together with every container and the form.
  bool Reachable() const;

  // True while an event that a user's action raised is running.
  bool ByUser() const { return userDepth_ > 0; }

  std::function<void()> Click;
  std::function<void()> DblClick;
  std::function<void()> GotFocus;
  std::function<void()> LostFocus;
  std::function<void(int button, int shift, double x, double y)> MouseDown;
  std::function<void(int button, int shift, double x, double y)> MouseUp;
  std::function<void(int button, int shift, double x, double y)> MouseMove;
  std::function<void(int& keyCode, int shift)> KeyDown;
  std::function<void(int& keyCode, int shift)> KeyUp;
  std::function<void(int& keyAscii)> KeyPress;

  // What a user sees of the control.
  virtual ControlInfo Describe() const;

  // --- The user's actions (the scripted user; each checks that a user could
  // do it and raises UserActionError otherwise) -----------------------------
  // A left click in the middle of the control.
  void UserClick();
  void UserDoubleClick();
  // The user chooses a value the control offers by its text (a day of a
  // calendar, ...); false when the control offers nothing to choose that way.
  virtual bool UserChooseText(const std::string& text) {
    (void)text;
    return false;
  }

protected:
  // The window class of the control ("" for windowless controls).
  virtual std::string ClassName() const = 0;
  // The text the window holds (caption or text).
  virtual std::string WindowText() const { return {}; }
  // Back to the class defaults (the form is being loaded again).
  virtual void ResetProperties() {}
  // After the window was created / before it goes.
  virtual void OnCreated() {}
  virtual void OnDestroying() {}
  // The user's click reached the control (after MouseUp): its own reaction.
  virtual void OnUserClick() { RaiseClick(); }
  // A key reached the control's window: answers true when the control
  // used it (so the form does not press its default or cancel button).
  virtual bool OnKeyDown(int keyCode, int shift);
  virtual void OnChar(int keyAscii);
  // Whether Enter / Escape stay with the control (a multi-line text box).
  virtual bool WantsReturn() const { return false; }
  virtual void OnGeometryChanged() {}
  virtual void OnFontChanged() {}
  virtual void OnEnabledChanged() {}
  virtual void OnVisibleChanged() {}
  // The form's inner size changed; runs before the form's Resize event.
  virtual void OnFormResize() {}

  void RaiseClick();
  void Raise(const std::function<void()>& event);
  // Loads the form when it is not loaded (every property access does).
  void Touch() const;
  // The window's text changed: sent to the window when it exists.
  void SyncText();
  // Sets the size without the checks of Width/Height (auto-sizing).
  void SetSizeInternal(double width, double height);
  double TwipsPerPixelX() const;
  double TwipsPerPixelY() const;
  int LogPixelsY() const;
  bool HasWindow() const { return hwnd_ != 0; }

  struct UserScope {
    explicit UserScope(const Control& c) : c_(c) { ++c_.userDepth_; }
    ~UserScope() { --c_.userDepth_; }
    const Control& c_;
  };

  friend class Form;
  struct Base {
    std::string tag;
    double left = 0, top = 0, width = 1215, height = 495;
    bool visible = true;
    bool enabled = true;
    int tabIndex = -1;  // -1: the order of declaration
    bool tabStop = true;
    forms::Font font;
    bool fontSet = false;
    std::uint32_t foreColor = vbButtonText;
    std::uint32_t backColor = vbButtonFace;
    std::string toolTip;
    std::int32_t mousePointer = 0;
  };
  Base base_;
  platform::HWND hwnd_ = 0;

  bool VisibleChain() const;
  bool EnabledChain() const;
  // UserActionError unless a user can reach the control now.
  void CheckUserCanReach() const;

private:
  void Reset();
  void CreateWindowNow();
  void DestroyWindowNow();
  void ApplyRect();
  platform::RECT PixelRect() const;  // relative to the container's window
  void ApplyFont();
  platform::LRESULT Proc(platform::HWND hwnd, std::uint32_t msg, platform::WPARAM wParam, platform::LPARAM lParam);

  Form* form_;
  Control* container_;
  std::string name_;
  int index_;
  int dialogId_ = 0;
  int order_ = 0;
  std::uint32_t hfont_ = 0;
  mutable int userDepth_ = 0;
  bool mouseDown_ = false;
};

// ---------------------------------------------------------------------------

class Label : public Control {
public:
  using Control::Control;
  std::string TypeName() const override { return "Label"; }
  const std::string& Caption() const;
  void Caption(const std::string& text);
  // AutoSize: the label sizes itself to its caption whenever the caption,
  // font, WordWrap or (with WordWrap) its width change: without WordWrap the
  // width becomes the widest line and the height the lines; with WordWrap the
  // width stays and the height becomes the wrapped lines (TextMetrics.h).
  // The left and top stay; a border takes no room; with UseMnemonic an "&"
  // (the access key's mark) is not measured and "&&" counts as one "&".
  bool AutoSize() const;
  void AutoSize(bool value);
  bool WordWrap() const;
  void WordWrap(bool value);
  int Alignment() const;
  void Alignment(int value);
  int BackStyle() const;  // 0 transparent, 1 opaque
  void BackStyle(int value);
  int BorderStyle() const;
  void BorderStyle(int value);
  bool UseMnemonic() const;
  void UseMnemonic(bool value);
  // The lines the caption shows at the label's width.
  std::vector<std::string> Lines() const;
  std::function<void()> Change;
  ControlInfo Describe() const override;

protected:
  std::string ClassName() const override { return "ThunderLabel"; }
  std::string WindowText() const override;
  void ResetProperties() override;
  void OnGeometryChanged() override;
  void OnFontChanged() override;

private:
  void Fit();
  struct Props {
    std::string caption;
    bool autoSize = false;
    bool wordWrap = false;
    int alignment = vbLeftJustify;
    int backStyle = 1;
    int borderStyle = 0;
    bool useMnemonic = true;
  } p_;
  bool fitting_ = false;
};

// A text box; FlatEdit is the suite-control flat edit box with the same model.
class TextBox : public Control {
public:
  using Control::Control;
  std::string TypeName() const override { return "TextBox"; }
  const std::string& Text() const;
  void Text(const std::string& value);  // Change when it differs
  bool MultiLine() const;
  void MultiLine(bool value);
  bool Locked() const;
  void Locked(bool value);
  int MaxLength() const;
  void MaxLength(int value);
  const std::string& PasswordChar() const;
  void PasswordChar(const std::string& value);
  int ScrollBars() const;
  void ScrollBars(int value);
  int Alignment() const;
  void Alignment(int value);
  // Selection in characters (code points).
  int SelStart() const;
  void SelStart(int value);
  int SelLength() const;
  void SelLength(int value);
  std::string SelText() const;
  void SelText(const std::string& value);  // replaces the selection; Change
  std::function<void()> Change;
  bool CanFocus() const override { return true; }
  ControlInfo Describe() const override;

  // The user selects everything in the box and types text (a KeyPress for
  // each character, then Change); UserActionError when the box is locked.
  void UserType(const std::string& text);

protected:
  std::string ClassName() const override { return "ThunderTextBox"; }
  std::string WindowText() const override { return p_.text; }
  void ResetProperties() override { p_ = {}; }
  void OnChar(int keyAscii) override;
  bool OnKeyDown(int keyCode, int shift) override;
  bool WantsReturn() const override { return p_.multiLine; }
  void OnUserClick() override {}  // a click in a text box raises Click only

private:
  void SetText(std::string value);
  struct Props {
    std::string text;
    bool multiLine = false;
    bool locked = false;
    int maxLength = 0;
    std::string passwordChar;
    int scrollBars = 0;
    int alignment = vbLeftJustify;
    int selStart = 0;
    int selLength = 0;
  } p_;
};
class FlatEdit : public TextBox {
public:
  using TextBox::TextBox;
  std::string TypeName() const override { return "FlatEdit"; }

protected:
  std::string ClassName() const override { return "SuiteFlatEdit"; }
};

class CheckBox : public Control {
public:
  using Control::Control;
  std::string TypeName() const override { return "CheckBox"; }
  const std::string& Caption() const;
  void Caption(const std::string& text);
  // 0 unchecked, 1 checked, 2 grayed; Click when it changes (380 outside).
  int Value() const;
  void Value(int value);
  int Alignment() const;
  void Alignment(int value);
  bool CanFocus() const override { return true; }
  ControlInfo Describe() const override;

protected:
  std::string ClassName() const override { return "ThunderCheckBox"; }
  std::string WindowText() const override { return p_.caption; }
  void ResetProperties() override { p_ = {}; }
  void OnUserClick() override;                      // 0 -> 1, 1 or 2 -> 0, then Click
  bool OnKeyDown(int keyCode, int shift) override;  // Space toggles

private:
  struct Props {
    std::string caption;
    int value = vbUnchecked;
    int alignment = vbLeftJustify;
  } p_;
};

// An option button; the option buttons of one container are one group.
class OptionButton : public Control {
public:
  using Control::Control;
  std::string TypeName() const override { return "OptionButton"; }
  const std::string& Caption() const;
  void Caption(const std::string& text);
  // Setting True clears the others of the group and raises Click (when it
  // was not set before).
  bool Value() const;
  void Value(bool value);
  bool CanFocus() const override { return true; }
  ControlInfo Describe() const override;

protected:
  std::string ClassName() const override { return "ThunderOptionButton"; }
  std::string WindowText() const override { return p_.caption; }
  void ResetProperties() override { p_ = {}; }
  void OnUserClick() override;

private:
  struct Props {
    std::string caption;
    bool value = false;
  } p_;
};

// A push button; PushButton is the suite-control button (with an icon).
class CommandButton : public Control {
public:
  using Control::Control;
  std::string TypeName() const override { return "CommandButton"; }
  const std::string& Caption() const;
  void Caption(const std::string& text);
  // The button Enter presses (one per form: setting it clears the others).
  bool Default() const;
  void Default(bool value);
  // The button Escape presses (one per form).
  bool Cancel() const;
  void Cancel(bool value);
  // Setting True clicks the button from code.
  bool Value() const { return false; }
  void Value(bool value);
  const PicturePtr& Picture() const;
  void Picture(PicturePtr picture);
  // The icon a suite-control button shows, and its width in pixels.
  const PicturePtr& Icon() const;
  void Icon(PicturePtr icon);
  bool CanFocus() const override { return true; }
  ControlInfo Describe() const override;

protected:
  std::string ClassName() const override { return "ThunderCommandButton"; }
  std::string WindowText() const override { return p_.caption; }
  void ResetProperties() override { p_ = {}; }
  bool OnKeyDown(int keyCode, int shift) override;  // Space and Enter press it

private:
  struct Props {
    std::string caption;
    bool isDefault = false;
    bool isCancel = false;
    PicturePtr picture;
    PicturePtr icon;
  } p_;
};
class PushButton : public CommandButton {
public:
  using CommandButton::CommandButton;
  std::string TypeName() const override { return "PushButton"; }

protected:
  std::string ClassName() const override { return "SuitePushButton"; }
};

// A frame (a container with a caption); GroupBox is the suite-control one.
class Frame : public Control {
public:
  using Control::Control;
  std::string TypeName() const override { return "Frame"; }
  const std::string& Caption() const;
  void Caption(const std::string& text);
  int BorderStyle() const;
  void BorderStyle(int value);
  ControlInfo Describe() const override;

protected:
  std::string ClassName() const override { return "ThunderFrame"; }
  std::string WindowText() const override { return p_.caption; }
  void ResetProperties() override { p_ = {}; }

private:
  struct Props {
    std::string caption;
    int borderStyle = 1;
  } p_;
};
class GroupBox : public Frame {
public:
  using Frame::Frame;
  std::string TypeName() const override { return "GroupBox"; }

protected:
  std::string ClassName() const override { return "SuiteGroupBox"; }
};

class ListBox : public Control {
public:
  using Control::Control;
  std::string TypeName() const override { return "ListBox"; }
  // index -1: at the end (or in order when Sorted).
  void AddItem(const std::string& item, int index = -1);
  void RemoveItem(int index);  // 5 for a bad index
  void Clear();
  std::string List(int index) const;  // "" outside the list
  void List(int index, const std::string& item);
  int ListCount() const;
  // -1: nothing selected; setting it raises Click (also to the same value).
  int ListIndex() const;
  virtual void ListIndex(int index);
  std::int32_t ItemData(int index) const;
  void ItemData(int index, std::int32_t value);
  int NewIndex() const;
  bool Sorted() const;
  void Sorted(bool value);
  // 0 one item at a time; 1 simple: a click selects or deselects an item;
  // 2 extended: a click selects only that item, Ctrl+click adds or removes
  // it. ListIndex is then the item last clicked.
  int MultiSelect() const;
  void MultiSelect(int value);
  // Whether the item is selected; setting it raises Click (with MultiSelect
  // 0 it selects the item or, set False on the selected one, nothing).
  bool Selected(int index) const;
  void Selected(int index, bool value);
  int SelCount() const;
  // The selected item's text ("" when none); setting selects the item with
  // that text (case-blind) or nothing.
  virtual std::string Text() const;
  virtual void Text(const std::string& value);
  bool CanFocus() const override { return true; }
  ControlInfo Describe() const override;

  // The user clicks the item (UserActionError when there is none).
  void UserChoose(const std::string& item);
  void UserChooseIndex(int index);

protected:
  std::string ClassName() const override { return "ThunderListBox"; }
  void ResetProperties() override { p_ = {}; }
  void OnUserClick() override {}  // a click that selects nothing raises nothing
  virtual void SelectByUser(int index);

  struct Item {
    std::string text;
    std::int32_t data = 0;
    bool selected = false;  // MultiSelect 1 and 2
  };
  struct Props {
    std::vector<Item> items;
    int listIndex = -1;
    int newIndex = -1;
    bool sorted = false;
    int multiSelect = 0;
    int style = 0;
    std::string text;  // combo boxes: the edit text
  } p_;
  void CheckIndex(int index) const;
};

// A combo box: Style 0 drop-down combo (edit text), 1 simple combo, 2
// drop-down list.
class ComboBox : public ListBox {
public:
  using ListBox::ListBox;
  std::string TypeName() const override { return "ComboBox"; }
  int Style() const;
  void Style(int value);
  // The edit text (styles 0 and 1; Change when it differs), or the selected
  // item (style 2, where setting a text that is no item fails with 383).
  std::string Text() const override;
  void Text(const std::string& value) override;
  void ListIndex(int index) override;  // Click; the text becomes the item
  int ListIndex() const { return ListBox::ListIndex(); }
  std::function<void()> Change;
  std::function<void()> DropDown;
  ControlInfo Describe() const override;

  // The user types into the edit part (styles 0 and 1).
  void UserType(const std::string& text);

protected:
  std::string ClassName() const override { return "ThunderComboBox"; }
  std::string WindowText() const override { return p_.text; }
  void SelectByUser(int index) override;
  void OnChar(int keyAscii) override;

private:
  bool replaceAll_ = false;  // the user's typing replaces the whole text
};

// A picture box: a container that shows a picture.
class PictureBox : public Control {
public:
  using Control::Control;
  std::string TypeName() const override { return "PictureBox"; }
  const PicturePtr& Picture() const;
  void Picture(PicturePtr picture);
  bool AutoSize() const;  // the box takes the picture's size
  void AutoSize(bool value);
  int BorderStyle() const;
  void BorderStyle(int value);
  double ScaleWidth() const;  // the inner size (less the border)
  double ScaleHeight() const;
  // Raised after the box's width or height changed.
  std::function<void()> Resize;

protected:
  std::string ClassName() const override { return "ThunderPictureBox"; }
  void ResetProperties() override { p_ = {}; }
  void OnGeometryChanged() override;

private:
  void Fit();
  struct Props {
    PicturePtr picture;
    bool autoSize = false;
    int borderStyle = 1;
    double resizedWidth = -1;
    double resizedHeight = -1;
  } p_;
};

// An image (no container); without Stretch it takes the picture's size.
class Image : public Control {
public:
  using Control::Control;
  std::string TypeName() const override { return "Image"; }
  // The caption a description gives is the picture shown: its name and size.
  ControlInfo Describe() const override;
  const PicturePtr& Picture() const;
  void Picture(PicturePtr picture);
  bool Stretch() const;
  void Stretch(bool value);
  int BorderStyle() const;
  void BorderStyle(int value);

protected:
  std::string ClassName() const override { return "ThunderImage"; }
  void ResetProperties() override { p_ = {}; }

private:
  void Fit();
  struct Props {
    PicturePtr picture;
    bool stretch = false;
    int borderStyle = 0;
  } p_;
};

// The suite-control label with an icon (the warning icon of the error
// windows): the icon is shown at IconWidth pixels.
class IconLabel : public Control {
public:
  using Control::Control;
  std::string TypeName() const override { return "IconLabel"; }
  const std::string& Caption() const;
  void Caption(const std::string& text);
  const PicturePtr& Icon() const;
  void Icon(PicturePtr icon);
  int IconWidth() const;
  void IconWidth(int pixels);
  bool Transparent() const;
  void Transparent(bool value);

protected:
  std::string ClassName() const override { return "SuiteIconLabel"; }
  std::string WindowText() const override { return p_.caption; }
  void ResetProperties() override { p_ = {}; }

private:
  struct Props {
    std::string caption;
    PicturePtr icon;
    int iconWidth = 0;
    bool transparent = false;
  } p_;
};

class ProgressBar : public Control {
public:
  using Control::Control;
  std::string TypeName() const override { return "ProgressBar"; }
  double Min() const;
  void Min(double value);
  double Max() const;
  void Max(double value);
  // 380 outside Min..Max.
  double Value() const;
  void Value(double value);
  // Whether the bar is drawn by Windows' visual styles rather than in the
  // look of the themed bars around it.
  bool UseVisualStyle() const { return p_.useVisualStyle; }
  void UseVisualStyle(bool value) { p_.useVisualStyle = value; }
  ControlInfo Describe() const override;

protected:
  std::string ClassName() const override { return "msctls_progress32"; }
  void ResetProperties() override { p_ = {}; }

private:
  struct Props {
    double min = 0;
    double max = 100;
    double value = 0;
    bool useVisualStyle = true;
  } p_;
};

// A line drawn on the form (X1, Y1 to X2, Y2 in twips).
class Line : public Control {
public:
  using Control::Control;
  std::string TypeName() const override { return "Line"; }
  double X1() const;
  void X1(double v);
  double Y1() const;
  void Y1(double v);
  double X2() const;
  void X2(double v);
  double Y2() const;
  void Y2(double v);
  std::uint32_t BorderColor() const;
  void BorderColor(std::uint32_t color);

protected:
  std::string ClassName() const override { return "ThunderLine"; }
  void ResetProperties() override { p_ = {}; }

private:
  void Span();
  struct Props {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::uint32_t borderColor = vbWindowText;
  } p_;
};

// A timer control: a window timer of the form, armed while the form is
// loaded, Enabled is True and Interval is above 0 (ms). Its Timer event comes
// through the message loop.
class Timer : public Control {
public:
  using Control::Control;
  std::string TypeName() const override { return "Timer"; }
  std::int32_t Interval() const;
  void Interval(std::int32_t ms);  // 380 below 0 or above 65535
  // (Enabled is the control's Enabled.)
  bool Armed() const { return armed_; }
  std::function<void()> TimerEvent;  // the Timer event

protected:
  std::string ClassName() const override { return {}; }
  void ResetProperties() override { p_ = {}; }
  void OnCreated() override { Rearm(); }
  void OnDestroying() override;
  void OnEnabledChanged() override { Rearm(); }

private:
  friend class Form;
  void Rearm();
  void Fire();
  struct Props {
    std::int32_t interval = 0;
  } p_;
  bool armed_ = false;
  std::uintptr_t timerId_ = 0;
};

// The suite-control image manager: icons by id, each in several sizes.
class ImageManager : public Control {
public:
  using Control::Control;
  std::string TypeName() const override { return "ImageManager"; }
  // Adds a size of icon id (a picture of the same width replaces it).
  void AddIcon(int id, PicturePtr picture);
  void RemoveIcon(int id);
  int IconCount() const;  // ids
  // The picture of icon id that suits width pixels: the same width, else the
  // smallest wider one, else the widest; nullptr when the id is unknown.
  PicturePtr Icon(int id, int width) const;

protected:
  std::string ClassName() const override { return {}; }
  void ResetProperties() override {
    icons_.clear();
    ids_ = 0;
  }

private:
  // Every size of every id in one list, by id and then width: a form's image
  // lists are filled at each load, and one list is one allocation.
  std::vector<std::pair<int, PicturePtr>> icons_;
  int ids_ = 0;
};

// A status bar with text panes.
class StatusBar : public Control {
public:
  using Control::Control;
  std::string TypeName() const override { return "StatusBar"; }
  // Adds a pane; answers its index (0 first).
  int AddPane(int id, const std::string& text = {});
  int PaneCount() const;
  std::string PaneText(int id) const;              // "" for an unknown id
  void PaneText(int id, const std::string& text);  // 5 for an unknown id
  ControlInfo Describe() const override;

protected:
  std::string ClassName() const override { return "msctls_statusbar32"; }
  void ResetProperties() override { panes_.clear(); }

private:
  std::vector<std::pair<int, std::string>> panes_;
};

// A resizer control: invisible at run time, it keeps the layout of the other
// controls of its form in proportion to the form's inner size. It takes the
// layout (the form's inner size and every other control's place and size,
// also inside containers; a line by its end points) when the form's windows
// are made and again whenever it is made Visible after it was hidden; when
// the form's inner size then changes, before the form's Resize event, each
// control gets its place and size from that layout scaled by the change of
// the inner width and height. While it is not Visible it leaves the
// controls alone, as it does while the form is minimized. Windowless
// controls (timers, image managers) are not moved.
class Resizer : public Control {
public:
  using Control::Control;
  std::string TypeName() const override { return "Resizer"; }
  // The inner size the layout was taken at, in twips.
  double BaseWidth() const;
  double BaseHeight() const;

protected:
  std::string ClassName() const override { return {}; }
  void ResetProperties() override { layout_.clear(); }
  void OnCreated() override { TakeLayout(); }
  void OnVisibleChanged() override;
  void OnFormResize() override;

private:
  struct Place {
    Control* control;
    double left, top, width, height;
  };
  void TakeLayout();
  std::vector<Place> layout_;
  double baseWidth_ = 0;
  double baseHeight_ = 0;
  double lastWidth_ = 0;  // the size the layout was last fitted to
  double lastHeight_ = 0;
  bool shown_ = true;
};

}  // namespace qy::forms

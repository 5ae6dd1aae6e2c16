// Values shared by the emulated Office layer: references to objects of the
// other object models (an Outlook Explorer, Inspector or Selection, a Word
// document) and OLE pictures, plus the errors Office's automation answers.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ComError.h"

namespace qy::office {

// What kind of object an ObjectRef holds.
enum class ObjectKind {
  Nothing,
  Application,  // Outlook's or Word's Application
  Explorer,     // an Outlook main window
  Inspector,    // an Outlook item window
  Selection,    // an Outlook Selection
  Document,     // a Word document
  Other,
};

// A reference to an object of another object model, as a COM Variant holding
// an IDispatch: the kind tells the receiver what to cast it to.
class ObjectRef {
public:
  ObjectRef() = default;
  template <class T>
  ObjectRef(ObjectKind kind, std::shared_ptr<T> object, std::string typeName = {})
      : kind_(object ? kind : ObjectKind::Nothing), object_(std::move(object)), typeName_(std::move(typeName)) {}

  ObjectKind Kind() const { return kind_; }
  bool IsNothing() const { return !object_; }
  explicit operator bool() const { return static_cast<bool>(object_); }
  // The type name VB's TypeName would give ("Explorer", "Inspector", ...).
  const std::string& TypeName() const { return typeName_; }
  const std::shared_ptr<void>& Get() const { return object_; }
  // The object as T; the caller checks Kind() first.
  template <class T>
  std::shared_ptr<T> As() const {
    return std::static_pointer_cast<T>(object_);
  }
  // VB's "Is": the very same object.
  bool Is(const ObjectRef& other) const { return object_ && object_ == other.object_; }

private:
  ObjectKind kind_ = ObjectKind::Nothing;
  std::shared_ptr<void> object_;
  std::string typeName_;
};

// A reference that does not keep its object alive (a parent seen from its
// child); Lock gives Nothing once the object is gone.
class WeakObjectRef {
public:
  WeakObjectRef() = default;
  WeakObjectRef(const ObjectRef& ref) : kind_(ref.Kind()), object_(ref.Get()), typeName_(ref.TypeName()) {}
  ObjectRef Lock() const {
    auto object = object_.lock();
    if (!object) return {};
    return ObjectRef(kind_, std::move(object), typeName_);
  }

private:
  ObjectKind kind_ = ObjectKind::Nothing;
  std::weak_ptr<void> object_;
  std::string typeName_;
};

// An OLE picture (IPictureDisp): its type, its handle (0 when it has none),
// its size in pixels and its pixels as 32-bit ARGB, row by row from the top.
inline constexpr std::int16_t PICTYPE_NONE = 0;
inline constexpr std::int16_t PICTYPE_BITMAP = 1;
inline constexpr std::int16_t PICTYPE_METAFILE = 2;
inline constexpr std::int16_t PICTYPE_ICON = 3;

struct Picture {
  std::int16_t type = PICTYPE_BITMAP;
  std::uint32_t handle = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint32_t> pixels;
  std::string name;  // where it came from (a resource name), for tests and traces
};
using PicturePtr = std::shared_ptr<const Picture>;

// The errors Office's automation answers, as VB sees them.
inline constexpr std::int32_t E_FAIL_HRESULT = static_cast<std::int32_t>(0x80004005u);
inline constexpr std::int32_t VBERR_INVALID_CALL = 5;
inline constexpr std::int32_t VBERR_OBJECT_NOT_SET = 91;

// "Method 'Caption' of object '_CommandBarButton' failed" (0x80004005): a
// member of a deleted object, or a call Office refuses.
inline platform::ComError MethodFailed(const std::string& member, const std::string& object) {
  return platform::ComError(E_FAIL_HRESULT, "Method '" + member + "' of object '" + object + "' failed");
}
// Run-time error 5: an argument Office does not accept (a name or index that
// is not in a collection, a bar name that is taken).
inline platform::ComError InvalidCall() {
  return platform::ComError(VBERR_INVALID_CALL, "Invalid procedure call or argument");
}

}  // namespace qy::office

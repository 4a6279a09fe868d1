// Message maps: a static table per class of message number, command range and a type-safe handler thunk,
// chained to the base class's table. The macros below build the tables; thunks decode each message's
// parameters for a handler of exactly the expected signature.
#pragma once

#include <windows.h>

#include <type_traits>

class CCmdTarget;
class CCmdUI;
class CDC;
class CWnd;

namespace framework {

// Codes of the command phases that travel along the command route.
enum CommandCode : int {
  kCommand = 0,         // carry the command out
  kUpdateCommandUi = -1,  // let an update handler enable or disable the command's item or key
  kFindHandler = -2,    // only answer whether a handler for kCommand exists
};

using MessageThunk = LRESULT (*)(CCmdTarget& target, WPARAM wParam, LPARAM lParam);

struct MessageMapEntry {
  UINT message;   // the window message; WM_COMMAND for commands
  int code;       // for WM_COMMAND: kCommand or kUpdateCommandUi
  UINT first_id;  // for WM_COMMAND: the range of command numbers the entry handles
  UINT last_id;
  MessageThunk thunk;
};

struct MessageMap {
  const MessageMap* (*base)();  // null at the root
  const MessageMapEntry* entries;  // ends with an entry of message 0
};

namespace thunks {

template <class>
struct MemberOf;
template <class Class, class Function>
struct MemberOf<Function Class::*> {
  using type = Class;
};

// The object a handler runs on, as the class that declares the handler.
template <auto handler>
auto& Target(CCmdTarget& target) {
  using Class = typename MemberOf<decltype(handler)>::type;
  return static_cast<Class&>(target);
}

template <auto handler, class Signature>
constexpr void Expect() {
  using Class = typename MemberOf<decltype(handler)>::type;
  static_assert(std::is_same_v<decltype(handler), Signature Class::*>, "handler has the wrong signature");
}

template <auto handler>
LRESULT CommandWithId(CCmdTarget& target, WPARAM wParam, LPARAM) {
  Expect<handler, void(UINT)>();
  (Target<handler>(target).*handler)(static_cast<UINT>(wParam));
  return 0;
}

template <auto handler>
LRESULT UpdateCommandUi(CCmdTarget& target, WPARAM, LPARAM lParam) {
  Expect<handler, void(CCmdUI*)>();
  (Target<handler>(target).*handler)(reinterpret_cast<CCmdUI*>(lParam));
  return 0;
}

template <auto handler>
LRESULT Create(CCmdTarget& target, WPARAM, LPARAM lParam) {
  Expect<handler, int(LPCREATESTRUCT)>();
  return (Target<handler>(target).*handler)(reinterpret_cast<LPCREATESTRUCT>(lParam));
}

template <auto handler>
LRESULT NoArguments(CCmdTarget& target, WPARAM, LPARAM) {
  Expect<handler, void()>();
  (Target<handler>(target).*handler)();
  return 0;
}

template <auto handler>
LRESULT Size(CCmdTarget& target, WPARAM wParam, LPARAM lParam) {
  Expect<handler, void(UINT, int, int)>();
  (Target<handler>(target).*handler)(static_cast<UINT>(wParam), static_cast<short>(LOWORD(lParam)),
                                     static_cast<short>(HIWORD(lParam)));
  return 0;
}

// Defined in dc.h, which knows how to lend a device context to a CDC.
template <auto handler>
LRESULT EraseBackground(CCmdTarget& target, WPARAM wParam, LPARAM lParam);

template <auto handler>
LRESULT SetFocus(CCmdTarget& target, WPARAM wParam, LPARAM lParam);

template <auto handler>
LRESULT InitMenuPopup(CCmdTarget& target, WPARAM wParam, LPARAM lParam) {
  Expect<handler, void(HMENU, UINT, BOOL)>();
  (Target<handler>(target).*handler)(reinterpret_cast<HMENU>(wParam), LOWORD(lParam), HIWORD(lParam) != 0);
  return 0;
}

}  // namespace thunks
}  // namespace framework

// In the class: declares the class's map and the operation that hands it out.
#define DECLARE_MESSAGE_MAP()                                       \
 protected:                                                         \
  static const ::framework::MessageMap* GetThisMessageMap();        \
  const ::framework::MessageMap* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(class_name, base_class_name)                                              \
  const ::framework::MessageMap* class_name::GetMessageMap() const { return GetThisMessageMap(); }   \
  const ::framework::MessageMap* class_name::GetThisMessageMap() {                                  \
    using ThisClass [[maybe_unused]] = class_name;                                                  \
    using TheBaseClass = base_class_name;                                                           \
    static const ::framework::MessageMapEntry entries[] = {

#define END_MESSAGE_MAP()                                                   \
  {0, 0, 0, 0, nullptr}};                                                   \
  static const ::framework::MessageMap map = {&TheBaseClass::GetThisMessageMap, entries}; \
  return &map;                                                              \
  }

#define ON_COMMAND(id, handler) \
  {WM_COMMAND, ::framework::kCommand, (id), (id), &::framework::thunks::NoArguments<&ThisClass::handler>},
// The handler of a range takes the command's number.
#define ON_COMMAND_RANGE(first_id, last_id, handler) \
  {WM_COMMAND, ::framework::kCommand, (first_id), (last_id), &::framework::thunks::CommandWithId<&ThisClass::handler>},
#define ON_UPDATE_COMMAND_UI(id, handler)              \
  {WM_COMMAND, ::framework::kUpdateCommandUi, (id), (id), \
   &::framework::thunks::UpdateCommandUi<&ThisClass::handler>},
#define ON_UPDATE_COMMAND_UI_RANGE(first_id, last_id, handler)   \
  {WM_COMMAND, ::framework::kUpdateCommandUi, (first_id), (last_id), \
   &::framework::thunks::UpdateCommandUi<&ThisClass::handler>},

#define ON_WM_CREATE() {WM_CREATE, 0, 0, 0, &::framework::thunks::Create<&ThisClass::OnCreate>},
#define ON_WM_DESTROY() {WM_DESTROY, 0, 0, 0, &::framework::thunks::NoArguments<&ThisClass::OnDestroy>},
#define ON_WM_SIZE() {WM_SIZE, 0, 0, 0, &::framework::thunks::Size<&ThisClass::OnSize>},
#define ON_WM_PAINT() {WM_PAINT, 0, 0, 0, &::framework::thunks::NoArguments<&ThisClass::OnPaint>},
#define ON_WM_CLOSE() {WM_CLOSE, 0, 0, 0, &::framework::thunks::NoArguments<&ThisClass::OnClose>},
#define ON_WM_ERASEBKGND() \
  {WM_ERASEBKGND, 0, 0, 0, &::framework::thunks::EraseBackground<&ThisClass::OnEraseBkgnd>},
#define ON_WM_SETFOCUS() {WM_SETFOCUS, 0, 0, 0, &::framework::thunks::SetFocus<&ThisClass::OnSetFocus>},
#define ON_WM_INITMENUPOPUP() \
  {WM_INITMENUPOPUP, 0, 0, 0, &::framework::thunks::InitMenuPopup<&ThisClass::OnInitMenuPopup>},

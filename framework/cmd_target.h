// An object that receives commands through its message map, and the item or key a command is updated on.
#pragma once

#include "message_map.h"
#include "object.h"

// The state of one command's menu item (or of a key, when there is no item), set by update handlers.
class CCmdUI {
 public:
  CCmdUI(UINT nID, HMENU hMenu = nullptr, UINT nIndex = 0) : m_nID(nID), m_hMenu(hMenu), m_nIndex(nIndex) {}

  void Enable(BOOL bOn = TRUE);

  UINT m_nID;
  HMENU m_hMenu;  // the popup that holds the item, or null for a key
  UINT m_nIndex;  // the item's position in m_hMenu
  BOOL m_bEnabled = TRUE;
};

class CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)

 public:
  // Routes one phase of command nID (framework::CommandCode) to this target's handlers; returns whether
  // a handler took it. Derived targets extend the route to the objects behind them.
  virtual BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI);

  // Whether a command handler for nID lies on this target's route.
  BOOL HasCommandHandler(UINT nID);
  // Whether command nID may be carried out now: enabled by its update handler, or handled at all.
  BOOL IsCommandEnabled(UINT nID);

 protected:
  // The first entry of this object's maps, most derived first, for `message` and, for commands, `code`
  // and `nID`; null when none.
  const framework::MessageMapEntry* FindEntry(UINT message, int code, UINT nID) const;

  // The root of every message map; derived classes replace both through DECLARE_MESSAGE_MAP.
  static const framework::MessageMap* GetThisMessageMap();
  virtual const framework::MessageMap* GetMessageMap() const;
};

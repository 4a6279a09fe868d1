/*
 * Finds a command's entry in the message maps and calls its handler through the entry's thunk. The
 * search goes from the object's own map through its bases to the empty root map. OnCmdMsg is the
 * one way in for running, updating and looking up a command, and both queries below rest on it.
 */
#include "cmd_target.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const framework::MessageMap* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const framework::MessageMap* CCmdTarget::GetThisMessageMap() {
  // The entry with message 0 ends the table; FindEntry's inner loop stops on nothing else but a
  // match.
  static const framework::MessageMapEntry entries[] = {{0, 0, 0, 0, nullptr}};
  static const framework::MessageMap map = {nullptr, entries};
  return &map;
}

void CCmdUI::Enable(BOOL bOn) {
  m_bEnabled = bOn;
  if (m_hMenu) EnableMenuItem(m_hMenu, m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : MF_GRAYED));
}

const framework::MessageMapEntry* CCmdTarget::FindEntry(UINT message, int code, UINT nID) const {
  for (const framework::MessageMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr) {
    for (const framework::MessageMapEntry* entry = map->entries; entry->message != 0; ++entry) {
      if (entry->message != message) continue;
      if (message != WM_COMMAND) return entry;
      if (entry->code == code && entry->first_id <= nID && nID <= entry->last_id) return entry;
    }
  }
  return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) {
  // A lookup seeks the entry that kCommand would run, but calls no thunk and only reports that it
  // exists.
  const int looked_up = nCode == framework::kFindHandler ? framework::kCommand : nCode;
  const framework::MessageMapEntry* entry = FindEntry(WM_COMMAND, looked_up, nID);
  if (!entry) return FALSE;
  if (nCode == framework::kCommand) entry->thunk(*this, nID, 0);
  if (nCode == framework::kUpdateCommandUi) entry->thunk(*this, nID, reinterpret_cast<LPARAM>(pCmdUI));
  return TRUE;
}

BOOL CCmdTarget::HasCommandHandler(UINT nID) { return OnCmdMsg(nID, framework::kFindHandler, nullptr); }

BOOL CCmdTarget::IsCommandEnabled(UINT nID) {
  // The state starts enabled, so an update handler that never calls Enable leaves the command
  // enabled.
  CCmdUI state(nID);
  if (OnCmdMsg(nID, framework::kUpdateCommandUi, &state)) return state.m_bEnabled;
  return HasCommandHandler(nID);
}

// What the demo knows of the directory component: the identities of the Roster class and of its
// _Roster interface, and the interface's function table, on which GetEntry follows the three entries
// of IUnknown and the four of IDispatch.
#pragma once

#include <windows.h>
#include <oaidl.h>

// {9E478F61-5583-11CF-A7B2-444553540000}
constexpr CLSID kClsidRoster = {0x9E478F61, 0x5583, 0x11CF, {0xA7, 0xB2, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
// {9E478F60-5583-11CF-A7B2-444553540000}
constexpr IID kIidRoster = {0x9E478F60, 0x5583, 0x11CF, {0xA7, 0xB2, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

struct _Roster : public IDispatch {
  // Shows the directory dialog; on Accept frees what `nam` and `num` hold and stores the entry's name
  // and number there, and `result` is True (-1); on Cancel it is False (0) and the strings stay.
  virtual HRESULT STDMETHODCALLTYPE GetEntry(BSTR* nam, BSTR* num, VARIANT_BOOL* result) = 0;
};

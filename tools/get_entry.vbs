' A small script client of roster.dll: asks a Roster for an entry of the telephone directory and says
' what the user chose. The library must be registered first (regsvr32 roster.dll).
'   cscript //nologo get_entry.vbs
' Ends with 0 when the user accepted an entry, 1 when the user cancelled and 2 when it failed (roster.dll
' not registered, the directory file missing...), saying why.
Option Explicit
On Error Resume Next

Dim roster, name, number, accepted
Set roster = CreateObject("RosterLib.Roster")
If Err.Number <> 0 Then Fail "No Roster (is roster.dll registered?)", Err.Number, Err.Description

' The name and the number come back in the two variables; they must hold strings when passed.
name = ""
number = ""
' The call stands on a line of its own: under On Error Resume Next, an error inside an If's condition goes
' on with the Then branch, and a failure would read as an accepted entry.
accepted = roster.GetEntry(name, number)
If Err.Number <> 0 Then Fail "GetEntry failed", Err.Number, Err.Description
If accepted Then
  WScript.Echo "Accepted: " & name & ", " & number
  WScript.Quit 0
End If
WScript.Echo "Cancelled."
WScript.Quit 1

Sub Fail(what, code, reason)
  WScript.Echo "Failed: " & what & ": " & reason & " (0x" & Hex(code) & ")"
  WScript.Quit 2
End Sub

' A small script client of roster.dll: asks a Roster for an entry of the telephone directory and says
' what the user chose. The library must be registered first (regsvr32 roster.dll).
'   cscript //nologo get_entry.vbs
Option Explicit
On Error Resume Next

Dim roster, name, number
Set roster = CreateObject("RosterLib.Roster")
If Err.Number <> 0 Then
  WScript.Echo "No Roster: " & Err.Description & " (is roster.dll registered?)"
  WScript.Quit 1
End If

' The name and the number come back in the two variables; they must hold strings when passed.
name = ""
number = ""
If roster.GetEntry(name, number) Then
  WScript.Echo "Accepted: " & name & ", " & number
ElseIf Err.Number <> 0 Then
  WScript.Echo "GetEntry failed: " & Err.Description
  WScript.Quit 1
Else
  WScript.Echo "Cancelled."
End If

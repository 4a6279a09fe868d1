' A script client of the installed roster: creates RosterLib.Roster by name and asks it for an entry.
'   get_installed_entry.vbs NAME NUMBER   the person accepts NAME and NUMBER
' Ends with 0 when the call gave exactly those back, otherwise with the number of the first check that
' did not hold: the script host reports no error of its own.
Option Explicit
On Error Resume Next

Dim roster, name, number, accepted
Set roster = CreateObject("RosterLib.Roster")
If Err.Number <> 0 Then WScript.Quit 10

name = ""
number = ""
accepted = roster.GetEntry(name, number)
If Err.Number <> 0 Then WScript.Quit 20
If CInt(accepted) <> -1 Then WScript.Quit 21
If name <> WScript.Arguments(0) Then WScript.Quit 22
If number <> WScript.Arguments(1) Then WScript.Quit 23
WScript.Quit 0

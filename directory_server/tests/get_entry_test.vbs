' Calls RosterLib.Roster as any script would and checks what comes back.
'   get_entry_test.vbs accept NAME NUMBER   the user accepts NAME and NUMBER twice, then cancels
'   get_entry_test.vbs once NAME NUMBER     the user accepts NAME and NUMBER once
'   get_entry_test.vbs missing PATH         the directory file PATH does not exist
' Ends with 0 when every check held, otherwise with the number of the first that did not: the script
' host reports no error of its own.
Option Explicit
On Error Resume Next

Dim roster, name, number, accepted
Set roster = CreateObject("RosterLib.Roster")
If Err.Number <> 0 Then WScript.Quit 10

Select Case WScript.Arguments(0)
Case "accept"
  ' By reference, as a script passes its variables: the accepted entry comes back in them.
  name = "before"
  number = ""
  accepted = roster.GetEntry(name, number)
  If Err.Number <> 0 Then WScript.Quit 20
  If CInt(accepted) <> -1 Then WScript.Quit 21
  If name <> WScript.Arguments(1) Then WScript.Quit 22
  If number <> WScript.Arguments(2) Then WScript.Quit 23
  If TypeName(name) <> "String" Or TypeName(number) <> "String" Then WScript.Quit 24

  ' By value: the call works as well, and the variables stay as they were.
  name = "kept"
  number = "as well"
  accepted = roster.GetEntry((name), (number))
  If Err.Number <> 0 Then WScript.Quit 30
  If CInt(accepted) <> -1 Then WScript.Quit 31
  If name <> "kept" Or number <> "as well" Then WScript.Quit 32

  ' Cancelled: False, and the variables stay as they were.
  accepted = roster.GetEntry(name, number)
  If Err.Number <> 0 Then WScript.Quit 40
  If CInt(accepted) <> 0 Then WScript.Quit 41
  If name <> "kept" Or number <> "as well" Then WScript.Quit 42
Case "once"
  name = ""
  number = ""
  accepted = roster.GetEntry(name, number)
  If Err.Number <> 0 Then WScript.Quit 60
  If CInt(accepted) <> -1 Then WScript.Quit 61
  If name <> WScript.Arguments(1) Or number <> WScript.Arguments(2) Then WScript.Quit 62
Case "missing"
  name = "untouched"
  number = ""
  accepted = roster.GetEntry(name, number)
  If Err.Number <> &H80070002 Then WScript.Quit 50
  If InStr(1, Err.Description, WScript.Arguments(1), vbTextCompare) = 0 Then WScript.Quit 51
  If Err.Source <> "RosterLib.Roster" Then WScript.Quit 52
  If name <> "untouched" Then WScript.Quit 53
Case Else
  WScript.Quit 2
End Select
WScript.Quit 0

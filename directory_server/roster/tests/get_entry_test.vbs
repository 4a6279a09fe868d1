' Calls RosterLib.Roster as any script would and checks what comes back.
'   get_entry_test.vbs accept NAME NUMBER   the user accepts NAME and NUMBER twice, then cancels
'   get_entry_test.vbs once NAME NUMBER     the user accepts NAME and NUMBER once
'   get_entry_test.vbs missing PATH         the directory file PATH does not exist
'   get_entry_test.vbs call FORM FILE       calls GetEntry in one of the forms below and writes what came
'                                           back to FILE: Err.Number|the result|name|number, and on a
'                                           line of its own Err.Description
' Ends with 0 when every check held, otherwise with the number of the first that did not: the script
' host reports no error of its own.
Option Explicit
On Error Resume Next

Dim roster, name, number, accepted, extra
Set roster = CreateObject("RosterLib.Roster")
If Err.Number <> 0 Then WScript.Quit 10

' What a variable holds, as the test reads it: its kind and, for a plain value, the value.
Function Described(value)
  If IsArray(value) Then
    Described = "Array"
  ElseIf IsObject(value) Then
    Described = "Object"
  ElseIf IsNull(value) Or IsEmpty(value) Then
    Described = TypeName(value)
  Else
    Described = TypeName(value) & ":" & CStr(value)
  End If
End Function

' Each form as a script's author writes it; the variables start as the form says.
Sub CallInForm(form)
  Select Case form
  Case "numbers by value"
    name = 1 : number = 2
    accepted = roster.GetEntry((name), (number))
  Case "Booleans by value"
    name = True : number = False
    accepted = roster.GetEntry((name), (number))
  Case "a string and a number by value"
    name = "given" : number = 5
    accepted = roster.GetEntry(name, (number))
  Case "variables never assigned"
    accepted = roster.GetEntry(name, number)
  Case "one variable never assigned for both"
    accepted = roster.GetEntry(name, name)
  Case "one variable holding a string for both"
    name = "given"
    accepted = roster.GetEntry(name, name)
  Case "the name left out"
    number = ""
    accepted = roster.GetEntry(, number)
  Case "numbers by reference"
    name = 1 : number = 2
    accepted = roster.GetEntry(name, number)
  Case "Null"
    name = Null : number = Null
    accepted = roster.GetEntry(name, number)
  Case "an array"
    name = Array("a") : number = ""
    accepted = roster.GetEntry(name, number)
  Case "an object"
    Set name = roster : number = ""
    accepted = roster.GetEntry(name, number)
  Case "no argument"
    accepted = roster.GetEntry()
  Case "three arguments"
    name = "" : number = "" : extra = ""
    accepted = roster.GetEntry(name, number, extra)
  Case Else
    WScript.Quit 3
  End Select
End Sub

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
Case "call"
  CallInForm WScript.Arguments(1)
  Dim outcome, files, file
  outcome = Err.Number & "|" & Described(accepted) & "|" & Described(name) & "|" & Described(number) & _
            vbCrLf & Err.Description
  Err.Clear
  Set files = CreateObject("Scripting.FileSystemObject")
  Set file = files.CreateTextFile(WScript.Arguments(2), True)
  file.Write outcome
  file.Close
  If Err.Number <> 0 Then WScript.Quit 70
Case Else
  WScript.Quit 2
End Select
WScript.Quit 0

' Calls RosterLib.Directory as a VBScript client does and writes what came back to OUTPUT, a line for
' each answer:
'   directory_test.vbs OUTPUT choose            the entry accepted, "name|number", or "Nothing" after Cancel
'   directory_test.vbs OUTPUT list              every entry, walked with For Each
'   directory_test.vbs OUTPUT item INDEX        the entry numbered INDEX, through the default member
'   directory_test.vbs OUTPUT find NAME         the first entry named NAME, or "Nothing"
'   directory_test.vbs OUTPUT add NAME NUMBER   "added" once Add has returned
' A failure ends the answers with "error 0xNUMBER|SOURCE|DESCRIPTION". Ends with 0 once OUTPUT is written:
' the script host reports no error of its own.
Option Explicit
On Error Resume Next

Dim args, lines, directory, entry
Set args = WScript.Arguments
lines = ""

Sub Say(line)
  If lines <> "" Then lines = lines & vbLf
  lines = lines & line
End Sub

Function EntryText(entry)
  If entry Is Nothing Then
    EntryText = "Nothing"
  Else
    EntryText = entry.Name & "|" & entry.Number
  End If
End Function

' Each call on a line of its own, then its error looked at before anything is said of it.
Sub Answer(mode)
  Select Case mode
  Case "choose"
    Set entry = directory.Choose()
    If Err.Number = 0 Then Say EntryText(entry)
  Case "list"
    For Each entry In directory
      If Err.Number <> 0 Then Exit For
      Say EntryText(entry)
    Next
  Case "item"
    Set entry = directory(CLng(args(2)))
    If Err.Number = 0 Then Say EntryText(entry)
  Case "find"
    Set entry = directory.Find(args(2))
    If Err.Number = 0 Then Say EntryText(entry)
  Case "add"
    directory.Add args(2), args(3)
    If Err.Number = 0 Then Say "added"
  Case Else
    Say "unknown mode " & mode
  End Select
End Sub

Set directory = CreateObject("RosterLib.Directory")
If Err.Number = 0 Then Answer args(1)
If Err.Number <> 0 Then
  Say "error 0x" & Right("00000000" & Hex(Err.Number), 8) & "|" & Err.Source & "|" & Err.Description
  Err.Clear
End If

Dim output
Set output = CreateObject("Scripting.FileSystemObject").CreateTextFile(args(0), True, True)
output.Write lines
output.Close
If Err.Number <> 0 Then WScript.Quit 70
WScript.Quit 0

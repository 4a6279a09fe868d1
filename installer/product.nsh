; What the two setup programs of helix, roster and demo share: the product's facts, the files and links
; each copy holds, the product's record in the list of installed programs, the registration of each
; build of roster.dll, the one removal path, and the directory file of the first call.
; roster_setup.nsi (the 32-bit setup) and roster_setup_x64.nsi (the 64-bit one) include it after their
; Target; each adds its pages and sections.
;
; The build runs makensis with these definitions:
;   PRODUCT_VERSION        the version as the resources show it ("1.00")
;   PRODUCT_VERSION_MAJOR  its two numbers
;   PRODUCT_VERSION_MINOR
;   HELIX_EXE, DEMO_EXE, RINGER_DLL, ROSTER_DLL   the four built files of the setup's architecture
;   ROSTER_X86_DLL         the x86 roster.dll that the 64-bit setup installs for 32-bit clients
;   PRODUCT_ICON           the telephone icon of roster and demo
;   OUTPUT_FILE            where the setup program goes

!include LogicLib.nsh
!include FileFunc.nsh
!include WinMessages.nsh

!define PRODUCT_NAME "Telephony and Helix"
!define PUBLISHER "Telephony and Helix"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\TelephonyAndHelix"
!define START_MENU_FOLDER "$SMPROGRAMS\${PRODUCT_NAME}"
!define UNINSTALLER "uninstall.exe"
; The product's folder in the 32-bit Program Files: the 32-bit setup's default, and where the 64-bit
; setup puts the x86 roster.dll, so that the x86 library of either setup's copy stays in place when the
; other setup upgrades it.
!define X86_FOLDER "$PROGRAMFILES32\${PRODUCT_NAME}"

; The setup's architecture, as its Target made it, and how it reaches the regsvr32 of each.
!if ${NSIS_PTR_SIZE} > 4
  !define SETUP_ARCHITECTURE x64
  !define REGSVR32_X64 "$SYSDIR\regsvr32.exe"
  !define REGSVR32_X86 "$WINDIR\SysWOW64\regsvr32.exe"
!else
  !define SETUP_ARCHITECTURE x86
  ; For a 32-bit process on 64-bit Windows, system32 is the 32-bit system folder and Sysnative the
  ; 64-bit one.
  !define REGSVR32_X64 "$WINDIR\Sysnative\regsvr32.exe"
  !define REGSVR32_X86 "$SYSDIR\regsvr32.exe"
!endif

Name "${PRODUCT_NAME} ${PRODUCT_VERSION}"
OutFile "${OUTPUT_FILE}"
; The component is registered under HKEY_LOCAL_MACHINE, for every user.
RequestExecutionLevel admin
Icon "${PRODUCT_ICON}"
UninstallIcon "${PRODUCT_ICON}"
BrandingText "${PRODUCT_NAME} ${PRODUCT_VERSION}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${PRODUCT_VERSION_MAJOR}.${PRODUCT_VERSION_MINOR}.0.0"
VIFileVersion "${PRODUCT_VERSION_MAJOR}.${PRODUCT_VERSION_MINOR}.0.0"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT_NAME}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${PRODUCT_VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${PRODUCT_VERSION}"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT_NAME} ${PRODUCT_VERSION} Setup"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (C) 2026"

; The copy of the product being installed or removed: the folder of its programs, their architecture
; (x86 or x64), and the folder of its x86 roster.dll for 32-bit clients beside x64 programs ("" when
; it has none).
Var ProgramsFolder
Var ProgramsArchitecture
Var X86SupportFolder
; 1 when RemoveProduct could not unregister a roster.dll, else 0.
Var UnregistrationFailed
; The folder whose roster.dll FinishInstall could not register, or "".
Var RegistrationFailedIn
Var Regsvr32Program
Var Regsvr32Result
; 1 when the last Regsvr32 failed, else 0.
Var Regsvr32Failed

; --- What a copy holds: each list serves both the install and the removal ---

; ACTION is InstallFile or RemoveFile, called with FOLDER, the file's name and its built source.
!macro ForEachProgramFile ACTION FOLDER
  !insertmacro ${ACTION} "${FOLDER}" helix.exe "${HELIX_EXE}"
  !insertmacro ${ACTION} "${FOLDER}" demo.exe "${DEMO_EXE}"
  ; demo.exe loads ringer.dll from its own folder only.
  !insertmacro ${ACTION} "${FOLDER}" ringer.dll "${RINGER_DLL}"
  !insertmacro ${ACTION} "${FOLDER}" roster.dll "${ROSTER_DLL}"
!macroend

!macro ForEachX86SupportFile ACTION FOLDER
  !insertmacro ${ACTION} "${FOLDER}" roster.dll "${ROSTER_X86_DLL}"
!macroend

!macro InstallFile FOLDER NAME SOURCE
  File "/oname=${FOLDER}\${NAME}" "${SOURCE}"
!macroend

!macro RemoveFile FOLDER NAME SOURCE
  Delete "${FOLDER}\${NAME}"
!macroend

; ACTION is CreateLink or RemoveLink, called with the program's name.
!macro ForEachLink ACTION
  !insertmacro ${ACTION} helix
  !insertmacro ${ACTION} demo
!macroend

; The shortcuts start the programs in their own folder, the current output folder.
!macro CreateLink PROGRAM
  CreateShortcut "${START_MENU_FOLDER}\${PROGRAM}.lnk" "$ProgramsFolder\${PROGRAM}.exe"
!macroend

!macro RemoveLink PROGRAM
  Delete "${START_MENU_FOLDER}\${PROGRAM}.lnk"
!macroend

; Runs DllRegisterServer (OPTIONS "") or DllUnregisterServer (OPTIONS /u) of the roster.dll in FOLDER
; through the regsvr32 of ARCHITECTURE, the library's own, so that each build writes its entries into
; its own registry view. Sets Regsvr32Failed when regsvr32 did not start or reported a failure.
!macro Regsvr32 ARCHITECTURE FOLDER OPTIONS
  ${If} ${ARCHITECTURE} == x64
    StrCpy $Regsvr32Program "${REGSVR32_X64}"
  ${Else}
    StrCpy $Regsvr32Program "${REGSVR32_X86}"
  ${EndIf}
  StrCpy $Regsvr32Failed 1
  ClearErrors
  ExecWait '"$Regsvr32Program" /s ${OPTIONS} "${FOLDER}\roster.dll"' $Regsvr32Result
  ${If} ${Errors}
    DetailPrint "$Regsvr32Program did not start."
  ${ElseIf} $Regsvr32Result <> 0
    DetailPrint "$Regsvr32Program ${OPTIONS} ${FOLDER}\roster.dll ended with exit code $Regsvr32Result."
  ${Else}
    StrCpy $Regsvr32Failed 0
  ${EndIf}
!macroend

; --- The record, and the one removal path ---

; The product's record is its entry in the list of installed programs, one key that both setups read
; and write in the 32-bit registry view: where a 32-bit setup writes by default, and so on 64-bit
; Windows one entry, whichever setup ran. SetupStarts and the uninstaller's start choose that view for
; every registry instruction of the run.
!macro DefineSharedFunctions PREFIX
  ; Reads the installed copy into the variables above; ProgramsFolder is empty when there is none.
  Function ${PREFIX}ReadRecord
    ReadRegStr $ProgramsFolder HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ReadRegStr $ProgramsArchitecture HKLM "${UNINSTALL_KEY}" "Architecture"
    ReadRegStr $X86SupportFolder HKLM "${UNINSTALL_KEY}" "X86SupportLocation"
    ; A copy recorded before the record named its architecture came from the 32-bit setup, the only one.
    ${If} $ProgramsFolder != ""
    ${AndIf} $ProgramsArchitecture == ""
      StrCpy $ProgramsArchitecture x86
    ${EndIf}
  FunctionEnd

  ; Removes the copy that the variables describe: each roster.dll's registration, the Start-menu
  ; entries, the files and the record. Files the person put in a folder stay, and so does the folder
  ; while it holds any; so does the directory file. Shared by the uninstaller, by a setup whose
  ; registration failed and by a setup that replaces the installed copy.
  Function ${PREFIX}RemoveProduct
    ; A process cannot remove the folder it works in.
    SetOutPath "$TEMP"
    ; The library's own DllUnregisterServer knows every entry it wrote; one that never registered, or
    ; cannot load, has nothing to take away.
    !insertmacro Regsvr32 $ProgramsArchitecture $ProgramsFolder /u
    StrCpy $UnregistrationFailed $Regsvr32Failed
    ${If} $X86SupportFolder != ""
      !insertmacro Regsvr32 x86 $X86SupportFolder /u
      ${If} $Regsvr32Failed = 1
        StrCpy $UnregistrationFailed 1
      ${EndIf}
    ${EndIf}
    !insertmacro ForEachLink RemoveLink
    RMDir "${START_MENU_FOLDER}"
    !insertmacro ForEachProgramFile RemoveFile $ProgramsFolder
    Delete "$ProgramsFolder\${UNINSTALLER}"
    RMDir "$ProgramsFolder"
    ${If} $X86SupportFolder != ""
      !insertmacro ForEachX86SupportFile RemoveFile $X86SupportFolder
      RMDir "$X86SupportFolder"
    ${EndIf}
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
  FunctionEnd
!macroend
!insertmacro DefineSharedFunctions ""
!insertmacro DefineSharedFunctions "un."

Function WriteRecord
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT_NAME}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${PRODUCT_VERSION}"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "VersionMajor" ${PRODUCT_VERSION_MAJOR}
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "VersionMinor" ${PRODUCT_VERSION_MINOR}
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$ProgramsFolder\demo.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$ProgramsFolder"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Architecture" "$ProgramsArchitecture"
  ${If} $X86SupportFolder != ""
    WriteRegStr HKLM "${UNINSTALL_KEY}" "X86SupportLocation" "$X86SupportFolder"
  ${EndIf}
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$ProgramsFolder\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$ProgramsFolder\${UNINSTALLER}" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
FunctionEnd

; --- The setup's steps, in the order a setup script takes them ---

; In .onInit. Over an installed copy whose programs are of this setup's architecture, the setup offers
; that copy's folder, so that it upgrades in place; over the other setup's copy it offers its own
; default folder. A folder that /D= names wins: NSIS takes /D= (always the last argument) off $CMDLINE
; and into $INSTDIR, and the process's own command line still holds it.
!macro SetupStarts
  SetShellVarContext all
  SetRegView 32
  Call ReadRecord
  System::Call "kernel32::GetCommandLineW() t .R0"
  ClearErrors
  ${GetOptions} $R0 "/D=" $R1
  ${If} ${Errors}
  ${AndIf} $ProgramsFolder != ""
  ${AndIf} $ProgramsArchitecture == ${SETUP_ARCHITECTURE}
    StrCpy $INSTDIR $ProgramsFolder
  ${EndIf}
!macroend

; First in the first section. The installed copy, whichever setup put it there, goes through the one
; removal path before this setup installs, so that nothing of it stays beside the new copy.
!macro InstallPrograms
  Call ReadRecord
  ${If} $ProgramsFolder != ""
    DetailPrint "Removing the copy installed in $ProgramsFolder."
    Call RemoveProduct
    ${If} $UnregistrationFailed = 1
      DetailPrint "A roster.dll of that copy could not be unregistered."
    ${EndIf}
  ${EndIf}
  StrCpy $ProgramsFolder $INSTDIR
  StrCpy $ProgramsArchitecture ${SETUP_ARCHITECTURE}
  StrCpy $X86SupportFolder ""
  SetOutPath "$ProgramsFolder"
  !insertmacro ForEachProgramFile InstallFile $ProgramsFolder
  WriteUninstaller "$ProgramsFolder\${UNINSTALLER}"
!macroend

; The default directory setting, \phone.dat, names the root of the current drive: for the programs
; started from their Start-menu entries, the drive of their folder. So that the first lookup finds a
; directory there, the setup makes an empty one when there is none. A file already there is the
; person's and is never touched, nor removed by the uninstaller.
!macro CreateDirectoryFile
  ${GetRoot} "$ProgramsFolder" $R0
  StrCpy $R0 "$R0\phone.dat"
  ${If} ${FileExists} "$R0"
    DetailPrint "The directory file $R0 is there already; it stays as it is."
  ${Else}
    ClearErrors
    ; Appending never empties a file, even one that came into being since the test above.
    FileOpen $R1 "$R0" a
    ${If} ${Errors}
      DetailPrint "Could not create the directory file $R0."
    ${Else}
      FileClose $R1
      DetailPrint "Created an empty directory file $R0."
    ${EndIf}
  ${EndIf}
!macroend

; Last, after the files of every chosen part are in place.
!macro FinishInstall
  ; The record first, so that the removal path finds all that this setup has put down.
  Call WriteRecord
  StrCpy $RegistrationFailedIn ""
  !insertmacro Regsvr32 $ProgramsArchitecture $ProgramsFolder ""
  ${If} $Regsvr32Failed = 1
    StrCpy $RegistrationFailedIn "$ProgramsFolder"
  ${ElseIf} $X86SupportFolder != ""
    !insertmacro Regsvr32 x86 $X86SupportFolder ""
    ${If} $Regsvr32Failed = 1
      StrCpy $RegistrationFailedIn "$X86SupportFolder"
    ${EndIf}
  ${EndIf}
  ${If} $RegistrationFailedIn != ""
    ; A copy whose component is not registered cannot work, and one being upgraded has its files replaced
    ; already: remove the product rather than leave it half done, and say so, with a failing exit code
    ; in silent mode too.
    Call RemoveProduct
    MessageBox MB_OK|MB_ICONSTOP "Setup could not register roster.dll in $RegistrationFailedIn (the library \
        did not load or its DllRegisterServer failed), so ${PRODUCT_NAME} was not installed." /SD IDOK
    ; The last page would otherwise be titled "Completed".
    SendMessage $HWNDPARENT ${WM_SETTEXT} 0 "STR:$(^Name) Setup: Installation Failed"
    Abort "roster.dll could not be registered."
  ${EndIf}
  SetOutPath "$ProgramsFolder"
  CreateDirectory "${START_MENU_FOLDER}"
  !insertmacro ForEachLink CreateLink
  !insertmacro CreateDirectoryFile
!macroend

; The uninstaller removes the copy it belongs to, with the x86 roster.dll that its record names.
!macro UninstallerParts
  UninstPage uninstConfirm
  UninstPage instfiles

  Function un.onInit
    SetShellVarContext all
    SetRegView 32
  FunctionEnd

  Section "Uninstall"
    Call un.ReadRecord
    StrCpy $ProgramsFolder $INSTDIR
    StrCpy $ProgramsArchitecture ${SETUP_ARCHITECTURE}
    Call un.RemoveProduct
    ${If} $UnregistrationFailed = 1
      DetailPrint "roster.dll could not be unregistered."
      ; Everything else is gone, but the component's own entries may remain: say so rather than succeed.
      MessageBox MB_OK|MB_ICONEXCLAMATION "roster.dll could not be unregistered (the library is missing or \
          did not load), so its entries may remain in the registry." /SD IDOK
      SetErrorLevel 2
    ${EndIf}
  SectionEnd
!macroend

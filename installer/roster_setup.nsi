; The setup program of helix, roster and demo: it installs the three programs and the stand-in ringer.dll
; into one folder under Program Files, registers roster.dll for all users through its own
; DllRegisterServer, adds Start-menu entries for helix and demo and an entry in the list of installed
; programs, and writes the uninstaller that takes all of it away again.
;
; The build runs makensis with these definitions:
;   PRODUCT_VERSION        the version as the resources show it ("1.00")
;   PRODUCT_VERSION_MAJOR  its two numbers
;   PRODUCT_VERSION_MINOR
;   HELIX_EXE, ROSTER_DLL, DEMO_EXE, RINGER_DLL   the four built files
;   PRODUCT_ICON           the telephone icon of roster and demo
;   OUTPUT_FILE            where the setup program goes

Unicode true

!include LogicLib.nsh
!include WinMessages.nsh

!define PRODUCT_NAME "Telephony and Helix"
!define PUBLISHER "Telephony and Helix"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\TelephonyAndHelix"
!define START_MENU_FOLDER "$SMPROGRAMS\${PRODUCT_NAME}"
!define UNINSTALLER "uninstall.exe"

Name "${PRODUCT_NAME} ${PRODUCT_VERSION}"
OutFile "${OUTPUT_FILE}"
; A 32-bit product: on 64-bit Windows this is "Program Files (x86)".
InstallDir "$PROGRAMFILES32\${PRODUCT_NAME}"
; Running the setup again offers the folder of the copy already installed, so it upgrades in place.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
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

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; 1 when RemoveProduct could not unregister roster.dll, else 0.
Var UnregistrationFailed

; Removes what the installer created: the component's registration, the Start-menu entries, the entry in
; the list of installed programs and the files. Files the user put in the install folder stay, and so does
; the folder while it holds any. Shared by the uninstaller and by a setup whose registration failed.
; The file names here are those of the install section's File commands.
!macro DefineRemoveProduct PREFIX
  Function ${PREFIX}RemoveProduct
    ; A process cannot remove the folder it works in.
    SetOutPath "$TEMP"
    ; The library's own DllUnregisterServer knows every entry it wrote; one that never registered, or
    ; cannot load, has nothing to take away.
    StrCpy $UnregistrationFailed 0
    ClearErrors
    UnRegDLL "$INSTDIR\roster.dll"
    ${If} ${Errors}
      StrCpy $UnregistrationFailed 1
    ${EndIf}
    Delete "${START_MENU_FOLDER}\helix.lnk"
    Delete "${START_MENU_FOLDER}\demo.lnk"
    RMDir "${START_MENU_FOLDER}"
    Delete "$INSTDIR\helix.exe"
    Delete "$INSTDIR\demo.exe"
    Delete "$INSTDIR\ringer.dll"
    Delete "$INSTDIR\roster.dll"
    Delete "$INSTDIR\${UNINSTALLER}"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
  FunctionEnd
!macroend
!insertmacro DefineRemoveProduct ""
!insertmacro DefineRemoveProduct "un."

Function .onInit
  SetShellVarContext all
FunctionEnd

Function un.onInit
  SetShellVarContext all
FunctionEnd

Section "Programs"
  SetOutPath "$INSTDIR"
  File "/oname=helix.exe" "${HELIX_EXE}"
  File "/oname=demo.exe" "${DEMO_EXE}"
  ; demo.exe loads ringer.dll from its own folder only.
  File "/oname=ringer.dll" "${RINGER_DLL}"
  File "/oname=roster.dll" "${ROSTER_DLL}"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"

  ClearErrors
  RegDLL "$INSTDIR\roster.dll"
  ${If} ${Errors}
    ; A copy whose component is not registered cannot work, and one being upgraded has its files replaced
    ; already: remove the product rather than leave it half done, and say so, with a failing exit code
    ; in silent mode too.
    Call RemoveProduct
    MessageBox MB_OK|MB_ICONSTOP "Setup could not register roster.dll (the library did not load or its \
        DllRegisterServer failed), so ${PRODUCT_NAME} was not installed." /SD IDOK
    ; The last page would otherwise be titled "Completed".
    SendMessage $HWNDPARENT ${WM_SETTEXT} 0 "STR:$(^Name) Setup: Installation Failed"
    Abort "roster.dll could not be registered."
  ${EndIf}

  ; The shortcuts start the programs in the install folder, the current output folder.
  CreateDirectory "${START_MENU_FOLDER}"
  CreateShortcut "${START_MENU_FOLDER}\helix.lnk" "$INSTDIR\helix.exe"
  CreateShortcut "${START_MENU_FOLDER}\demo.lnk" "$INSTDIR\demo.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT_NAME}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${PRODUCT_VERSION}"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "VersionMajor" ${PRODUCT_VERSION_MAJOR}
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "VersionMinor" ${PRODUCT_VERSION_MINOR}
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\demo.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  Call un.RemoveProduct
  ${If} $UnregistrationFailed = 1
    DetailPrint "roster.dll could not be unregistered."
    ; Everything else is gone, but the component's own entries may remain: say so rather than succeed.
    MessageBox MB_OK|MB_ICONEXCLAMATION "roster.dll could not be unregistered (the library is missing or did \
        not load), so its entries may remain in the registry." /SD IDOK
    SetErrorLevel 2
  ${EndIf}
SectionEnd

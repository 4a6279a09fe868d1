; The 32-bit setup program of helix, roster and demo: it installs the x86 programs and the stand-in
; ringer.dll into one folder under the 32-bit Program Files, registers roster.dll for all users through
; its own DllRegisterServer, adds Start-menu entries for helix and demo and the product's entry in the
; list of installed programs, creates an empty directory file where the default setting looks when there
; is none, and writes the uninstaller that takes the product away again. What it shares with the 64-bit
; setup is in product.nsh.

Unicode true

!include "${__FILEDIR__}/product.nsh"

; A 32-bit product: on 64-bit Windows this is "Program Files (x86)".
InstallDir "${X86_FOLDER}"

Page directory
Page instfiles
!insertmacro UninstallerParts

Function .onInit
  !insertmacro SetupStarts
FunctionEnd

Section "Programs"
  !insertmacro InstallPrograms
  !insertmacro FinishInstall
SectionEnd

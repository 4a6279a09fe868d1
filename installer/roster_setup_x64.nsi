; The 64-bit setup program of helix, roster and demo, itself a 64-bit program: it installs the x64
; programs and the stand-in ringer.dll into one folder under the 64-bit Program Files and, as the part
; "Support for 32-bit clients", the x86 roster.dll into the 32-bit Program Files; registers each
; roster.dll for all users through its own DllRegisterServer, in its own registry view; adds Start-menu
; entries for helix and demo and the product's entry in the list of installed programs, creates an
; empty directory file where the default setting looks when there is none, and writes the uninstaller
; that takes the product away again. What it shares with the 32-bit setup is in product.nsh.
;
; /NoX86 on the command line leaves the support for 32-bit clients out, in a silent install too.

Target amd64-unicode

!include "${__FILEDIR__}/product.nsh"
!include Sections.nsh

InstallDir "$PROGRAMFILES64\${PRODUCT_NAME}"

Page components
Page directory
Page instfiles
!insertmacro UninstallerParts

Section "Programs"
  SectionIn RO
  !insertmacro InstallPrograms
SectionEnd

; 32-bit programs (the 32-bit script host, 32-bit Office) load only a 32-bit roster.dll, which they
; find through the 32-bit registry view.
Section "Support for 32-bit clients" X86Support
  StrCpy $X86SupportFolder "${X86_FOLDER}"
  SetOutPath "$X86SupportFolder"
  !insertmacro ForEachX86SupportFile InstallFile $X86SupportFolder
SectionEnd

Section "-Registration"
  !insertmacro FinishInstall
SectionEnd

Function .onInit
  !insertmacro SetupStarts
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/NoX86" $R1
  ${IfNot} ${Errors}
    !insertmacro UnselectSection ${X86Support}
  ${EndIf}
FunctionEnd

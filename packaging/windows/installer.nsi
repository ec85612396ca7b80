; Installer for Windows, built by "sh scripts/windows.sh package":
;   makensis -DVERSION=1.3 -DEXE=<path to duzedazizodava.exe> -DICON=<.ico>
;            -DCOPYING=<COPYING.txt> -DGPL=<GPL-3.txt> -DOUTFILE=<setup.exe> installer.nsi
; The program goes to Program Files, which it cannot write; its settings file
; KOVA_settings lives in the working folder, so the Start-menu entry starts it
; in %APPDATA%\DuzedaziZodava, which the installer creates. Silent with /S.
; a 64-bit installer for the 64-bit program
Target amd64-unicode
!include MUI2.nsh

!define PRODUCT "DuzedaziZodava"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
Icon "${ICON}"
UninstallIcon "${ICON}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "German"

Function .onInit
  SetRegView 64
  ; Start menu and working folder belong to the user who installs
  SetShellVarContext current
FunctionEnd

Section "Programm"
  SetOutPath "$INSTDIR"
  File "/oname=duzedazizodava.exe" "${EXE}"
  File "/oname=COPYING.txt" "${COPYING}"
  File "/oname=GPL-3.txt" "${GPL}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; the working folder; the shortcut starts the program in it
  CreateDirectory "$APPDATA\${PRODUCT}"
  SetOutPath "$APPDATA\${PRODUCT}"
  CreateDirectory "$SMPROGRAMS\${PRODUCT}"
  CreateShortCut "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk" "$INSTDIR\duzedazizodava.exe" "" \
    "$INSTDIR\duzedazizodava.exe" 0 SW_SHOWNORMAL "" "Playlist-Editor"
  CreateShortCut "$SMPROGRAMS\${PRODUCT}\${PRODUCT} entfernen.lnk" "$INSTDIR\uninstall.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\duzedazizodava.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Function un.onInit
  SetRegView 64
  SetShellVarContext current
FunctionEnd

; The working folder holds the user's settings and stays.
Section "Uninstall"
  Delete "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk"
  Delete "$SMPROGRAMS\${PRODUCT}\${PRODUCT} entfernen.lnk"
  RMDir "$SMPROGRAMS\${PRODUCT}"
  Delete "$INSTDIR\duzedazizodava.exe"
  Delete "$INSTDIR\COPYING.txt"
  Delete "$INSTDIR\GPL-3.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd

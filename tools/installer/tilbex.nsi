; The Windows installer of the Museum of Tilbex, built by tools/installer/build.sh
; with makensis, which defines VERSION, VERSION4, PRODUCT_ID, MODULE32, MODULE64,
; ICON and OUTFILE.
;
; A 64-bit installer (the amd64 stub): it puts the 64-bit module where 64-bit
; Windows keeps its screen savers (System32, where the display settings list
; them) and the 32-bit one in SysWOW64, which 32-bit programs see as their
; System32, so that either kind of program that looks for screen savers finds
; one it can run. 32-bit Windows takes Tilbex.scr from the release by hand.
;
; Silent use: Setup.exe /S [/CURRENT] installs (/CURRENT also makes it the
; current screen saver); Uninstall.exe /S [/PURGE] removes it (/PURGE also
; removes the settings and the user's painting MyScript.tbs).

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestSupportedOS all

!include LogicLib.nsh
!include FileFunc.nsh
!include x64.nsh

!define NAME "Museum of Tilbex"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tilbex"
!define SETTINGS_KEY "Software\Plenkor\${PRODUCT_ID}"

Name "${NAME}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${NAME}"
Icon "${ICON}"
UninstallIcon "${ICON}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION4}"
VIAddVersionKey "ProductName" "${NAME}"
VIAddVersionKey "CompanyName" "Plenkor"
VIAddVersionKey "FileDescription" "${NAME} setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "Copyright (C) Plenkor. All rights reserved."

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_ICONSTOP "This installer is for 64-bit Windows. On 32-bit Windows copy Tilbex.scr into the Windows folder." /SD IDOK
    Abort
  ${EndIf}
  SetRegView 64
FunctionEnd

Section "Museum of Tilbex"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  ; The 64-bit module in the 64-bit System32 (no redirection for a 64-bit installer).
  SetOutPath "$SYSDIR"
  File "/oname=Tilbex.scr" "${MODULE64}"
  ; The 32-bit module where 32-bit programs look for System32.
  SetOutPath "$WINDIR\SysWOW64"
  File "/oname=Tilbex.scr" "${MODULE32}"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Plenkor"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$SYSDIR\Tilbex.scr"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" 4096

  ; Offered, not imposed: asked in the dialog, /CURRENT when silent.
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/CURRENT" $1
  ${IfNot} ${Errors}
    Call makeCurrent
  ${ElseIfNot} ${Silent}
    MessageBox MB_YESNO|MB_ICONQUESTION "Make the ${NAME} your screen saver?" IDNO +2
    Call makeCurrent
  ${EndIf}
SectionEnd

Function makeCurrent
  WriteRegStr HKCU "Control Panel\Desktop" "SCRNSAVE.EXE" "$SYSDIR\Tilbex.scr"
  WriteRegStr HKCU "Control Panel\Desktop" "ScreenSaveActive" "1"
FunctionEnd

Function un.onInit
  SetRegView 64
FunctionEnd

Section "Uninstall"
  Delete "$SYSDIR\Tilbex.scr"
  Delete "$WINDIR\SysWOW64\Tilbex.scr"
  ; No longer the screen saver: Windows would otherwise look for a missing file.
  ReadRegStr $0 HKCU "Control Panel\Desktop" "SCRNSAVE.EXE"
  ${If} $0 == "$SYSDIR\Tilbex.scr"
    DeleteRegValue HKCU "Control Panel\Desktop" "SCRNSAVE.EXE"
  ${EndIf}
  ; The settings and the user's painting stay unless asked to go.
  ${GetParameters} $1
  ClearErrors
  ${GetOptions} $1 "/PURGE" $2
  ${IfNot} ${Errors}
    Call un.purge
  ${ElseIfNot} ${Silent}
    MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 "Also remove your settings and your painting (MyScript.tbs)?" IDNO +2
    Call un.purge
  ${EndIf}
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
SectionEnd

Function un.purge
  DeleteRegKey HKCU "${SETTINGS_KEY}"
  DeleteRegKey /ifempty HKCU "Software\Plenkor"
  ; The painting is kept per user; older installations kept it beside the module.
  Delete "$APPDATA\Tilbex\MyScript.tbs"
  RMDir "$APPDATA\Tilbex"
  Delete "$SYSDIR\MyScript.tbs"
  Delete "$WINDIR\SysWOW64\MyScript.tbs"
FunctionEnd

; The benchmark's peer: the same payload packed by NSIS the way a publisher would write it, a
; timing reference only. makensis -DAPP=Name -DPAYLOAD=folder -DOUT=file bench/peer.nsi
; Run silently: Setup.exe /S /D=C:\folder (the folder last, unquoted).
Unicode true
Target amd64-unicode
; zlib like our Deflate, or with -DSOLID_LZMA the smallest NSIS makes: one LZMA stream of
; everything. NSIS checks its data (CRC32) at every start, as ours checks its digest.
!ifdef SOLID_LZMA
SetCompressor /SOLID lzma
!else
SetCompressor zlib
!endif
CRCCheck on
RequestExecutionLevel user
Name "${APP}"
OutFile "${OUT}"
InstallDir "$LOCALAPPDATA\${APP}"
!define KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP}"

Section
  SetOutPath "$INSTDIR"
  File /r "${PAYLOAD}/*"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  WriteRegStr HKCU "${KEY}" "DisplayName" "${APP} payload"
  WriteRegStr HKCU "${KEY}" "DisplayVersion" "1.0.0"
  WriteRegStr HKCU "${KEY}" "Publisher" "Tavren Software"
  WriteRegStr HKCU "${KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegDWORD HKCU "${KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  DeleteRegKey HKCU "${KEY}"
  RMDir /r "$INSTDIR"
SectionEnd

// Numbers of the module's resources, shared by the resource script and the code.
#pragma once

#define IDS_PRODUCT_NAME 1
#define IDI_PRODUCT 100

#define IDD_CONFIGURE 2003
#define IDC_LOGO 256
#define IDC_SAVE 257
#define IDC_CLOSE 258

#define IDR_CURSOR_HAND 7936

// Text resources of the painting scripts.
#define RT_SCRIPT 12033
#define IDR_SCRIPT_PRELUDE 1
#define IDR_SCRIPT_COLLECTION 2
#define IDR_SCRIPT_SAMPLE 3

// Messages of the script compiler.
#define IDS_UNKNOWN_ERROR 8704
#define IDS_INVALID_PASSPORT 8705
#define IDS_ERROR_FORMAT 8706
#define IDS_BAD_NUMBER 8707
#define IDS_WRONG_SYNTAX 8708
#define IDS_UNEXPECTED_STATEMENT 8709
#define IDS_LOOP_END_MISSED 8710
#define IDS_BAD_PARAMETER 8711
#define IDS_MORE_PARAMETERS 8712

// Messages of the configuration interface.
#define IDS_DIRECTX_UNAVAILABLE 9216
#define IDS_DIRECTX_NOTICE 9217
#define IDS_SAVE_FAILED 9220
#define IDS_SCRIPT_NOT_SAVED 9221
#define IDS_DISCARD_SCRIPT 9222
#define IDS_NOTHING_TO_LOSE 9223
#define IDS_NO_PICTURE 9224
#define IDS_NOT_EDITED 9225
#define IDS_SCRIPT_HAS_ERROR 9226
#define IDS_STILL_COMPILING 9227
#define IDS_ABOUT_TO_SEND 9228
#define IDS_TOO_LARGE 9229
#define IDS_CONTRIBUTION_ADDRESS 9230

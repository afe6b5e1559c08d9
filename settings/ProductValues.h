#pragma once
// The product facts of this build. Plain preprocessor definitions, so that a
// resource script can include this file for its version resource as well.

#define TILBEX_COMPANY_NAME "Plenkor"
#define TILBEX_COMPANY_URL "https://www.example.com/"
#define TILBEX_COMPANY_REG_URL "https://www.example.com/register/"
#define TILBEX_COMPANY_EMAIL "museum@example.com"
#define TILBEX_LEGAL_COPYRIGHT "Copyright (C) Plenkor. All rights reserved."
#define TILBEX_ORIGINAL_FILENAME "Tilbex.scr"
#define TILBEX_PRODUCT_NAME "Museum of Tilbex"
#define TILBEX_PRODUCT_ID "Tilbex1"
#define TILBEX_PRODUCT_EDITION "Standard"
#define TILBEX_PRODUCT_URL "https://www.example.com/tilbex/"
#define TILBEX_FILE_DESCRIPTION "Museum of Tilbex screen saver"

#define TILBEX_VERSION_MAJOR 1
#define TILBEX_VERSION_MINOR 0
#define TILBEX_VERSION_BUILD 0
#define TILBEX_VERSION_REVISION 0

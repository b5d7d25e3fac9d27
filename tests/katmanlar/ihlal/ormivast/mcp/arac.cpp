#include "ormivast/mcp_sunucu.h"

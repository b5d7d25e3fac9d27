#pragma once
  #  include <ormivast/mcp/oturum.h>

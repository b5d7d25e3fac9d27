#include <QtCore/qstring.h>

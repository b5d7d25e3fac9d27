#include <qobject.h>

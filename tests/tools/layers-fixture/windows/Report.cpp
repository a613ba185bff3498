// Wrong way: a window that runs its own query.
#include <QSqlQuery>

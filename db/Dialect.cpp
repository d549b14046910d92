#include "db/Dialect.h"

const Dialect &Dialect::sqlite()
{
    static const Dialect d(Kind::Sqlite);
    return d;
}

const Dialect &Dialect::postgres()
{
    static const Dialect d(Kind::Postgres);
    return d;
}

/*
 * Creates the main window's fourteen datasets on one Database, each a child of this object and
 * named after its member. The constructor gives the query objects their statements and opens
 * eleven of them. The two update queries get no statement here, and they stay closed along with
 * the movement insert. all() hands out all fourteen in member order.
 */
#include "db/MainDatasets.h"

namespace {

// Sets the object name and returns the same pointer, so creating and naming a dataset fit in one
// member initializer.
template <typename T> T *named(T *object, const char *name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}

} // namespace

MainDatasets::MainDatasets(Database &db, QObject *parent)
    : QObject(parent),
      ADOTable_EMP001(named(new TableDataset(db, "EMP001", this), "ADOTable_EMP001")),
      ADOTable_PES085(named(new TableDataset(db, "PES085", this), "ADOTable_PES085")),
      ADOQuery_PES085(named(new QueryDataset(db, this), "ADOQuery_PES085")),
      ADOTable_CRE200(named(new TableDataset(db, "CRE200", this), "ADOTable_CRE200")),
      ADOQuery_CRE200(named(new QueryDataset(db, this), "ADOQuery_CRE200")),
      ADOTable_CAP100(named(new TableDataset(db, "CAP100", this), "ADOTable_CAP100")),
      ADOQuery_CAP100(named(new QueryDataset(db, this), "ADOQuery_CAP100")),
      ADOTable_TES300(named(new TableDataset(db, "TES300", this), "ADOTable_TES300")),
      ADOTable_TES310(named(new TableDataset(db, "TES310", this), "ADOTable_TES310")),
      ADOQuery_TES310_Pes(named(new QueryDataset(db, this), "ADOQuery_TES310_Pes")),
      ADOQuery_TES300(named(new QueryDataset(db, this), "ADOQuery_TES300")),
      ADOQuery_TES310(named(new QueryDataset(db, this), "ADOQuery_TES310")),
      ADOQuery_CAP100_Update(named(new QueryDataset(db, this), "ADOQuery_CAP100_Update")),
      ADOQuery_CRE200_Update(named(new QueryDataset(db, this), "ADOQuery_CRE200_Update")), m_db(db)
{
    ADOQuery_PES085->setSql(QStringLiteral("SELECT * FROM PES085 "));
    ADOQuery_CRE200->setSql(QStringLiteral("SELECT * FROM CRE200"));
    ADOQuery_CAP100->setSql(QStringLiteral("SELECT * FROM CAP100"));
    ADOQuery_TES310_Pes->setSql(QStringLiteral("SELECT * FROM TES310"));
    ADOQuery_TES300->setSql(QStringLiteral("SELECT * FROM TES300 WHERE NUMCON = :PARAM1"));
    // open fails on any parameter that has no value, so PARAM1 gets an empty text before
    // ADOQuery_TES300 is opened below.
    ADOQuery_TES300->setParamText(QStringLiteral("PARAM1"), QString());
    ADOQuery_TES310->setSql(movementInsertSql());
    // Only pEMICHE is preset; the other eight parameters of the insert must be set before each
    // run, because setSql leaves them unassigned.
    ADOQuery_TES310->setParamText(QStringLiteral("pEMICHE"), QString());

    // Opened in member order once every statement and parameter is in place; a failure here
    // escapes the constructor.
    ADOTable_EMP001->open();
    ADOTable_PES085->open();
    ADOQuery_PES085->open();
    ADOTable_CRE200->open();
    ADOQuery_CRE200->open();
    ADOTable_CAP100->open();
    ADOQuery_CAP100->open();
    ADOTable_TES300->open();
    ADOTable_TES310->open();
    ADOQuery_TES310_Pes->open();
    ADOQuery_TES300->open();
}

QList<Dataset *> MainDatasets::all() const
{
    return {ADOTable_EMP001,        ADOTable_PES085,       ADOQuery_PES085, ADOTable_CRE200,
            ADOQuery_CRE200,        ADOTable_CAP100,       ADOQuery_CAP100, ADOTable_TES300,
            ADOTable_TES310,        ADOQuery_TES310_Pes,   ADOQuery_TES300, ADOQuery_TES310,
            ADOQuery_CAP100_Update, ADOQuery_CRE200_Update};
}

// Nine named parameters, one per listed column, each the column's name with a p in front.
QString MainDatasets::movementInsertSql()
{
    return QStringList{
        "Insert Into TES310 (NUMCON, DATMOV, DOCLAN, TIPMOV, CREDEB, VLRMOV, HISMOV, CONMOV, "
        "EMICHE)",
        "VALUES",
        "(:pNUMCON,:pDATMOV,:pDOCLAN, :pTIPMOV,:pCREDEB, :pVLRMOV, :pHISMOV, :pCONMOV, :pEMICHE)"}
        .join(QLatin1Char('\n'));
}

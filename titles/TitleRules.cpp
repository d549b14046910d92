/*
 * Fills the empty fields of a title that is being entered, writing straight into the title's
 * dataset. The list and date rules copy a fixed text or another field. The interest and fine rules
 * both go through fillComputed. It checks that the target is empty, then moves the parties
 * register to the title's party, then reads that party's rate column. It passes the rate and the
 * shown value to a computation and writes back the formatted result, or shows the rule's message.
 */
#include "titles/TitleRules.h"

#include "db/Dataset.h"
#include "db/Money.h"
#include "db/TableDataset.h"
#include "db/Values.h"
#include "prompts/Dialogs.h"
#include "registers/PartyLookup.h"

namespace TitleRules {

namespace {

// The rate is parsed before the value, and either one failing gives an empty result. For example,
// value 1500, rate 2 and divisor 3000 give 2/3000 × 1500 = 1.0.
std::optional<double> rateOfValue(const QString &value, const QString &rate, double divisor)
{
    const std::optional<double> r = Values::parseNumber(rate);
    if (!r)
        return std::nullopt;
    const std::optional<double> v = Values::parseNumber(value);
    if (!v)
        return std::nullopt;
    const double quotient = *r / divisor;
    return *v * quotient;
}

using Computation = std::optional<double> (*)(const QString &value, const QString &rate);

void fillComputed(Dataset &title, TableDataset &parties, const QString &shownValue,
                  const QString &target, const QString &rateColumn, Computation compute,
                  const QString &message, Dialogs &dialogs)
{
    // This check comes before the lookup, so a field that is already filled never moves the
    // parties register.
    if (!title.fieldText(target).isEmpty())
        return;
    // The rate is the title's own party's: a title of a party that is not registered
    // borrows nothing from whichever party the register happens to show (the page
    // says beside the party's number that it is not registered).
    if (!PartyLookup::locate(parties, title.fieldText(QStringLiteral("CNPCPF"))))
        return;
    const QString rate = parties.fieldText(rateColumn);
    const std::optional<double> amount = compute(shownValue, rate);
    // A title that is not in edit or insert state gets the message too, so no write is tried on a
    // browsing dataset.
    if (!amount || !title.isEditing()) {
        dialogs.showMessage(message);
        return;
    }
    title.setFieldText(target, Values::formatNumber(*amount));
}

} // namespace

std::optional<double> interestPerDay(const QString &value, const QString &monthlyRate)
{
    return rateOfValue(value, monthlyRate, 3000.0);
}

std::optional<double> fine(const QString &value, const QString &fineRate)
{
    // The fine is an amount of money: held to the currency's four decimals.
    const std::optional<double> r = Values::parseNumber(fineRate);
    const std::optional<Money> v = Money::parse(value);
    if (!r || !v)
        return std::nullopt;
    // For example, value 200 and rate 2 give 200 × 0.02 = 4, computed in Money and only then
    // turned into a double.
    return v->times(*r / 100.0).toDouble();
}

void fillChoice(Dataset &title, const QString &column, const QString &shownText,
                const QString &value)
{
    if (shownText.isEmpty())
        title.setFieldText(column, value);
}

void fillClassification(Dataset &title, bool payable)
{
    // Only an inserted title is filled here; an existing title being edited keeps whatever it
    // holds.
    if (title.state() != DatasetState::Insert)
        return;
    auto fill = [&title](const QString &column, const QString &value) {
        // The value is trimmed, so a field holding only spaces counts as empty here. The other
        // rules test for an exactly empty text.
        if (title.fieldText(column).trimmed().isEmpty())
            title.setFieldText(column, value);
    };
    fill(QStringLiteral("TIPTIT"), defaultType());
    fill(QStringLiteral("SITTIT"), defaultSituation());
    if (payable)
        fill(QStringLiteral("CLAGAS"), defaultExpenseClass());
}

void fillExtendedDueDate(Dataset &title)
{
    if (title.fieldText(QStringLiteral("DATPRO")).isEmpty())
        title.setFieldText(QStringLiteral("DATPRO"), title.fieldText(QStringLiteral("DATVEN")));
}

void fillInterestPerDay(Dataset &title, TableDataset &parties, const QString &shownValue,
                        Dialogs &dialogs)
{
    fillComputed(title, parties, shownValue, QStringLiteral("JURDIA"), QStringLiteral("JURMES"),
                 &interestPerDay, interestMessage(), dialogs);
}

void fillFine(Dataset &title, TableDataset &parties, const QString &shownValue, Dialogs &dialogs)
{
    fillComputed(title, parties, shownValue, QStringLiteral("VLRMUL"), QStringLiteral("MULEMP"),
                 &fine, fineMessage(), dialogs);
}

} // namespace TitleRules

#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <cstddef>

// The texts the file stores for the choice columns, each spelled once. Other programs
// and older files compare them exactly, so not a byte of them may change; the code
// names them as the program speaks of them and never spells them out again.

// One stored text. It becomes a QString without a copy (the characters stay in the
// program's constant data), and compares with a QString by its characters.
class StoredText
{
public:
    template <std::size_t N>
    consteval StoredText(const char16_t (&text)[N]) : m_text(text), m_size(qsizetype(N - 1))
    {
    }

    operator QString() const
    {
        return QString::fromRawData(reinterpret_cast<const QChar *>(m_text), m_size);
    }
    QString text() const { return *this; }
    QStringView view() const { return QStringView(m_text, m_size); }

    friend bool operator==(const QString &a, StoredText b) { return QStringView(a) == b.view(); }
    friend bool operator==(StoredText a, StoredText b) { return a.view() == b.view(); }

private:
    const char16_t *m_text;
    qsizetype m_size;
};

// The choices of a column, in the order the pages offer them.
template <std::size_t N> QStringList storedTexts(const std::array<StoredText, N> &texts)
{
    QStringList out;
    out.reserve(qsizetype(N));
    for (const StoredText &t : texts)
        out << t.text();
    return out;
}

// TIPTIT: a real title or a forecast.
namespace TitleType {
inline constexpr StoredText Real = u"Real";
inline constexpr StoredText Forecast = u"Previsão";
inline constexpr std::array<StoredText, 2> all{Real, Forecast};
} // namespace TitleType

// SITTIT of both title tables; a receivable is settled as "Recebido", a payable as
// "Pago", and "Substituido" is the receivables' only.
namespace Situation {
inline constexpr StoredText Open = u"Aberto";
inline constexpr StoredText Received = u"Recebido";
inline constexpr StoredText Paid = u"Pago";
inline constexpr StoredText Replaced = u"Substituido";
inline constexpr StoredText Protested = u"Protestado";
inline constexpr StoredText Cancelled = u"Cancelado";
inline constexpr std::array<StoredText, 5> receivable{Open, Received, Replaced, Protested,
                                                      Cancelled};
inline constexpr std::array<StoredText, 4> payable{Open, Paid, Protested, Cancelled};
} // namespace Situation

// CLAGAS: the nine classes of a payable, as the result statement groups them.
namespace ExpenseClass {
inline constexpr StoredText OperatingCost = u"Custo Operacional (Direto)";
inline constexpr StoredText Taxes = u"Impostos";
inline constexpr StoredText FixedCosts = u"Custos Fixos (Indiretos)";
inline constexpr StoredText Personnel = u"Despesas com Pessoal";
inline constexpr StoredText Commercial = u"Despesas Comerciais";
inline constexpr StoredText Administrative = u"Despesas Administrativas";
inline constexpr StoredText Financial = u"Despesas Financeiras";
inline constexpr StoredText PartnerWithdrawals = u"Retiradas de Sócios";
inline constexpr StoredText Investments = u"Investimentos e Aplicações";
inline constexpr std::array<StoredText, 9> all{
    OperatingCost,  Taxes,     FixedCosts,         Personnel,  Commercial,
    Administrative, Financial, PartnerWithdrawals, Investments};
} // namespace ExpenseClass

// TIPMOV: the eight kinds of treasury movement.
namespace MovementType {
inline constexpr StoredText PayableByDebit = u"Pagamento com Débito (Baixa Contas a Pagar)";
inline constexpr StoredText PayableByCheque = u"Pagamento com Cheque (Baixa Contas a Pagar)";
inline constexpr StoredText SundryPayments = u"Pagamentos Diversos";
inline constexpr StoredText Receivable = u"Recebimento de Título (Baixa Contas a Receber)";
inline constexpr StoredText SundryReceipts = u"Recebimento Diversos";
inline constexpr StoredText BankCharges = u"Tarifas e Outros Débitos Financeiros";
inline constexpr StoredText Transfer = u"Transferências (Entre Contas)";
inline constexpr StoredText LooseCheque = u"Cheque Avulso";
inline constexpr std::array<StoredText, 8> all{PayableByDebit, PayableByCheque, SundryPayments,
                                               Receivable,     SundryReceipts,  BankCharges,
                                               Transfer,       LooseCheque};
} // namespace MovementType

// CREDEB: the sign of a movement.
namespace Sign {
inline constexpr StoredText Credit = u"Crédito";
inline constexpr StoredText Debit = u"Débito";
inline constexpr std::array<StoredText, 2> all{Credit, Debit};
} // namespace Sign

// CONMOV: whether a movement is reconciled with the bank's statement.
namespace Reconciled {
inline constexpr StoredText Yes = u"Sim";
inline constexpr StoredText No = u"Não";
inline constexpr std::array<StoredText, 2> all{Yes, No};
} // namespace Reconciled

#pragma once

// The program's pictures, compiled in as Qt resources. The library is static, so the
// linker would drop the resource data nobody refers to: the program and every test
// that shows a picture call initVodiriResources() once before building widgets.
void initVodiriResources();

// Resource paths of the pictures, so a renamed file breaks the build of one place only.
namespace Icons {
inline constexpr char Company[] = ":/icons/company.png";
inline constexpr char Help[] = ":/icons/help.png";
inline constexpr char Parties[] = ":/icons/parties.png";
inline constexpr char Accounts[] = ":/icons/accounts.png";
inline constexpr char Receivables[] = ":/icons/receivables.png";
inline constexpr char Payables[] = ":/icons/payables.png";
inline constexpr char Treasury[] = ":/icons/treasury.png";
inline constexpr char CashFlow[] = ":/icons/cashflow.png";
inline constexpr char FinancialResult[] = ":/icons/result.png";
inline constexpr char Back[] = ":/icons/back.png";
inline constexpr char Search[] = ":/icons/search.png";
inline constexpr char RunSearch[] = ":/icons/runsearch.png";
inline constexpr char Report[] = ":/icons/report.png";
inline constexpr char ImportStatement[] = ":/icons/importstatement.png";
inline constexpr char Duplicate[] = ":/icons/duplicate.png";
inline constexpr char Confirm[] = ":/icons/confirm.png";
inline constexpr char UndoSettlement[] = ":/icons/undo.png";
inline constexpr char Aging[] = ":/icons/aging.png";
inline constexpr char Application[] = ":/icons/vodiri.png";
} // namespace Icons

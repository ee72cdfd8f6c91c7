// The records no bank line is linked to, up to a date (cheques not yet cleared, deposits not yet
// credited), printed as the other reports are: company heading, one line a record, their total,
// the book balance, and the balance less that total to set beside the statement's closing one.
#pragma once
#include <string>
#include <vector>

#include "data/bank_files.h"
#include "data/records.h"
#include "reports/report_sink.h"

// to_stored: the last day, YYMMDD; empty for every record. Deleted records are left out; a record counts by its date.
void Write_Unreconciled(ReportSink& sink, const std::vector<ExpenseRec>& expenses, const std::vector<ReceiptRec>& receipts,
                        const std::vector<Bank_Link>& links, const std::string& to_stored);

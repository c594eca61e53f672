#include "preferences/views/RuleDetail.h"

#include <QLabel>
#include <algorithm>

#include "layout/RuleCells.h"

namespace tilora {

// The rule's description, as its row in the list shows it.
QWidget* makeRuleDetail(PreferenceStore& store, RecordId rule, PreferenceLinks&) {
  const auto& details = store.state().rulesDetail;
  const auto found = std::ranges::find(
      details, rule, [](const RuleDetailState& detail) { return detail.rule.id; });
  auto* label = new QLabel(
      found == details.end() ? QString() : QString::fromStdString(ruleDescription(found->rule)));
  label->setObjectName(QStringLiteral("ruleDetail"));
  label->setAlignment(Qt::AlignCenter);
  return label;
}

}  // namespace tilora

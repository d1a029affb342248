#include "listing/columns.h"

namespace tardimancer::listing {

std::string Field(std::string_view text, std::size_t width) {
    std::string field(text);
    field.append(field.size() < width ? width - field.size() : 1, ' ');
    return field;
}

std::string Commented(std::string_view code, std::string_view comment, std::size_t column) {
    return Field(code, column) + std::string(comment);
}

std::string Instruction(std::string_view label, std::string_view mnemonic, std::string_view operand,
                        std::string_view comment) {
    return Field(label, kLabelWidth) + Field(mnemonic, kMnemonicWidth) +
           Field(operand, kOperandWidth) + std::string(comment);
}

std::string Directive(std::string_view mnemonic, std::string_view operand) {
    const std::string code = Field("", kLabelWidth) + std::string(mnemonic);
    return operand.empty() ? code
                           : Field(code, kLabelWidth + kMnemonicWidth) + std::string(operand);
}

std::string OneLine(std::string_view text) {
    std::string line(text);
    for (char& c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            c = ' ';
        }
    }
    return line;
}

}  // namespace tardimancer::listing

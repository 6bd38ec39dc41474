#pragma once
// The Gemini content-generation request and response, as JSON records.
#include <string>
#include <vector>

namespace Olvane::GameServices::LocalNotificationSystem {

struct GeminiPart {
  std::string text;
};
struct GeminiContent {
  std::vector<GeminiPart> parts;
};
struct GeminiRequest {
  std::vector<GeminiContent> contents;
};

struct Part {
  std::string text;
};
struct Content {
  std::vector<Part> parts;
  std::string role;
};
struct Candidate {
  Content content;
  bool hasContent = false;  // the answer carried a "content" object
  std::string finishReason;
  float avgLogprobs = 0;
};
struct PromptTokensDetails {
  std::string modality;
  int tokenCount = 0;
};
struct CandidatesTokensDetails {
  std::string modality;
  int tokenCount = 0;
};
struct UsageMetadata {
  int promptTokenCount = 0;
  int candidatesTokenCount = 0;
  int totalTokenCount = 0;
  std::vector<PromptTokensDetails> promptTokensDetails;
  std::vector<CandidatesTokensDetails> candidatesTokensDetails;
};
struct GeminiResponse {
  std::vector<Candidate> candidates;
  UsageMetadata usageMetadata;
  std::string modelVersion;
  std::string responseId;
};

// Compact JSON, no white space between tokens.
std::string ToJson(const GeminiRequest& request);
// Throws std::runtime_error with the parser's (or the mismatched field's) message.
GeminiResponse ParseGeminiResponse(const std::string& json);

}  // namespace Olvane::GameServices::LocalNotificationSystem

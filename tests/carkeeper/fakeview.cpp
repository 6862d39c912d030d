/*
 * Scripted replies of the fake Car Keeper view. Each prompt is recorded before its reply is taken
 * from a queue the test filled, and list edits update selection the way a real list would.
 */
#include "fakeview.h"

void FakeView::DeleteListItem(int index)
{
    if (index < 0 || index >= static_cast<int>(list.size()))
        return;
    list.erase(list.begin() + index);
    // Any deletion clears the selection, even the deletion of a line above the selected one,
    // leaving -1.
    selection = -1;
}

void FakeView::ShowPreview(const PreviewImage* image)
{
    previewShown = image != nullptr;
    preview = image ? *image : PreviewImage{};
}

bool FakeView::AskYesNo(const std::string& text, const std::string& caption)
{
    questions.emplace_back(text, caption);
    if (onQuestion)
        onQuestion(text);
    if (answers.empty())
        return false;
    bool answer = answers.front();
    answers.pop_front();
    return answer;
}

bool FakeView::ChooseFile(const FileDialogRequest& request, std::vector<std::string>& paths)
{
    fileRequests.push_back(request);
    if (files.empty())
        return false;
    // A nullopt entry is used up like a chosen file but reads as Cancel, and paths is left
    // untouched.
    auto choice = files.front();
    files.pop_front();
    if (!choice)
        return false;
    paths = *choice;
    return true;
}

bool FakeView::PickFolder(const std::string& title, std::string& folder)
{
    pickerTitles.push_back(title);
    // pickedFolder is not consumed, so every picker gets the same answer.
    if (!pickedFolder)
        return false;
    folder = *pickedFolder;
    return true;
}

bool FakeView::Select(const std::string& prefix)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].compare(0, prefix.size(), prefix) == 0) {
            selection = static_cast<int>(i);
            return true;
        }
    return false;
}
